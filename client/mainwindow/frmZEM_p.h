#pragma once

#include <Qt>

// What the tree, list, folder and announcement files of the main window share.
namespace zemclient::frmZEMPrivate {

// A server node's synchronisation mark: 1 synchronises at the next showing.
constexpr int ServerTagRole = Qt::UserRole + 2;

} // namespace zemclient::frmZEMPrivate
