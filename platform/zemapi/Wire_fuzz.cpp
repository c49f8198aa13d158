// Fuzz target for the frame reader and the text conversions (bytes from a server).

#include "platform/zemapi/Wire.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zemapi::wire;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    FrameReader reader;
    // Fed in two parts so that partial frames are exercised as well.
    reader.Append(bytes.data(), size / 2);
    Frame frame;
    std::string error;
    bool appended = false;
    while (true) {
        const auto status = reader.Next(frame, error);
        if (status == FrameReader::Malformed)
            break;
        if (status == FrameReader::Incomplete) {
            if (appended)
                break;
            reader.Append(bytes.data() + size / 2, size - size / 2);
            appended = true;
            continue;
        }
        SplitFields(frame.payload);
        std::u16string text;
        if (Utf8ToUtf16(frame.payload, text)) {
            std::string back;
            if (!Utf16ToUtf8(text, back) || back != frame.payload)
                __builtin_trap();
        }
        Utf8PrefixForUnits(frame.payload, Utf16Length(frame.payload) / 2);
    }
    return 0;
}
