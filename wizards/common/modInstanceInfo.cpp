/*
 * Writes the instance line of a wizard's frame: a small picture chosen by connection and state,
 * and the name with the port. The values are read at the moment of the call and nothing here
 * watches for changes, so the caller has to call again when they change.
 */
#include "wizards/common/modInstanceInfo.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"

namespace zemwizcommon::modInstanceInfo {

namespace {

int StatePicture(zemobjects::Database &database)
{
    // Tested first, so the state of an instance that is not connected is not looked at.
    if (!database.Connected())
        return zemassets::zemResBMPInstStateNotConnected;
    switch (database.State()->Value()) {
    case zemobjects::zemDBStateUnknown:
    case zemobjects::zemDBStateStoppedIncorrectly:
        return zemassets::zemResBMPInstStateGrey;
    case zemobjects::zemDBStateOffline:
        return zemassets::zemResBMPInstStateRed;
    case zemobjects::zemDBStateAdmin:
    case zemobjects::zemDBStateStandby:
        return zemassets::zemResBMPInstStateYellow;
    case zemobjects::zemDBStateOnline:
        return zemassets::zemResBMPInstStateGreen;
    default:
        return zemassets::zemResBMPInstStateDefault;
    }
}

} // namespace

void RefreshInstanceInfo(zempagehost::Framework *framework, zemobjects::Database *database,
                         zemassets::Resource *resource)
{
    if (!framework || !database)
        return;
    if (database->Name2().isEmpty()) {
        framework->SetInfoImage(QImage());
        framework->SetInfoText(QString());
        return;
    }
    // Without a resource the picture set earlier stays, while the text below is still renewed.
    if (resource)
        framework->SetInfoImage(resource
                                    ->InstanceIcon(zemassets::zemResBMPInstSizeSmall,
                                                   database->InstanceType(),
                                                   StatePicture(*database), false, false)
                                    .toImage());
    QString text = database->Name2();
    // Name "DB1" with port 7200 gives "DB1 (7200)"; a port of 0 leaves just "DB1".
    if (database->Port() > 0)
        text += QStringLiteral(" (%1)").arg(database->Port());
    framework->SetInfoText(text);
}

} // namespace zemwizcommon::modInstanceInfo
