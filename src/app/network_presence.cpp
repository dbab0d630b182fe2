/*
 * Answers whether the machine is online. A test's check is used when one is set. Otherwise Qt's
 * network information backend answers when it knows the reachability, and failing that, a scan
 * looks for a running, non-loopback interface with an address.
 */
#include "app/network_presence.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace {
std::function<bool()> g_check;

bool anyLiveInterface()
{
    const auto ifaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : ifaces) {
        const auto f = i.flags();
        if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning) ||
            (f & QNetworkInterface::IsLoopBack))
            continue;
        if (!i.addressEntries().isEmpty())
            return true;
    }
    return false;
}
}  // namespace

bool IsInternetConnected()
{
    if (g_check)
        return g_check();
    try {
        // When there is no backend, or its reachability is Unknown, the answer comes from the
        // interface scan.
        if (QNetworkInformation::loadDefaultBackend() || QNetworkInformation::instance()) {
            auto* info = QNetworkInformation::instance();
            if (info && info->reachability() != QNetworkInformation::Reachability::Unknown)
                return info->reachability() != QNetworkInformation::Reachability::Disconnected;
        }
        return anyLiveInterface();
    } catch (...) {
        return false;
    }
}

void SetInternetCheck(std::function<bool()> check) { g_check = std::move(check); }
