// The lines other processes send over local sockets: the reports and commands of the clients
// sharing the system-wide keys, and a later start's question on the instance channel.
#include "platform/instancechannel.h"
#include "platform/messagelines.h"
#include "platform/sharedkeyprotocol.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QByteArray kComeForward = "come-forward\n";

// Reads the bytes as the key holder (reports) or a client (commands) does; a message is
// accepted only in the one way it is written.
void ReadSharedKeyLines(const QByteArray& bytes, bool asReports)
{
    QBuffer peer;
    peer.setData(bytes);
    peer.open(QIODevice::ReadOnly);
    QByteArray handed;
    platform::ReadMessageLines(peer, platform::kSharedKeyLineLimit, [&](const QByteArray& line) {
        if (!line.endsWith('\n') || line.size() > platform::kSharedKeyLineLimit + 1)
            std::abort();
        handed += line;
        if (asReports) {
            const auto report = platform::ParseReport(line);
            if (report && platform::FormatReport(*report) != line)
                std::abort();
            return report.has_value();
        }
        const auto command = platform::ParseCommand(line);
        if (command && platform::FormatCommand(*command) != line)
            std::abort();
        return command.has_value();
    });
    // Lines are handed in order, each whole.
    if (!bytes.startsWith(handed))
        std::abort();
}

void ReadQuestion(const QByteArray& bytes)
{
    QBuffer peer;
    peer.setData(bytes);
    peer.open(QIODevice::ReadOnly);
    const platform::ChannelQuestion question = platform::ReadChannelQuestion(peer);
    const bool asked = bytes.startsWith(kComeForward);
    if ((question == platform::ChannelQuestion::ComeForward) != asked)
        std::abort();
    // Still waiting exactly while no line has come and the question's length is not passed.
    const bool mayStillAsk = !bytes.contains('\n') && bytes.size() <= kComeForward.size();
    if ((question == platform::ChannelQuestion::Pending) != mayStillAsk)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ReadSharedKeyLines(bytes, true);
    ReadSharedKeyLines(bytes, false);
    ReadQuestion(bytes);
    return 0;
}
