#pragma once

#include <QMetaType>
#include <QVariant>

namespace platform::com {

// Marks an optional Variant argument that the caller left out, as distinct from an Empty
// (invalid) QVariant.
struct Missing
{
    friend constexpr bool operator==(Missing, Missing) noexcept { return true; }
};

// A QVariant holding the Missing marker.
QVariant MissingValue();
// True when the variant holds the Missing marker; an invalid QVariant is not missing.
bool IsMissing(const QVariant &value);

} // namespace platform::com

Q_DECLARE_METATYPE(platform::com::Missing)
