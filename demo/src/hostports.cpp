#include "hostports.h"

QString PlatformOrigin(const HostPorts& ports)
{
    return "http://localhost:" + QString::number(ports.platform);
}

QString ResourceOrigin(const HostPorts& ports)
{
    return "http://localhost:" + QString::number(ports.resources);
}

QString GameServerOrigin(const HostPorts& ports)
{
    return "http://127.0.0.1:" + QString::number(ports.platform);
}
