#pragma once

// Frames of the administration-server wire (docs/wire.md), shared by zemapi and the
// simulator. Pure functions and a small incremental decoder; no I/O, any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zemapi::wire {

// Header: payload length (4 bytes, big-endian), type (1 byte), sequence (4 bytes, big-endian).
constexpr size_t HeaderSize = 9;
// Largest payload; the high byte of a length is therefore always 0, which tells a frame
// from a TLS record (0x16) on a shared port.
constexpr uint32_t MaxPayload = 0x00FFFFFF;
constexpr std::string_view ProtocolTag = "ZEM1";

enum class FrameType : uint8_t {
    Logon = 1,      // client: tag, instance, installation root, logon text (NUL-separated)
    LogonReply = 2, // server: code, packet size, message
    Command = 3,    // client: command text
    Reply = 4,      // server: reply text, same sequence as its command
    Cancel = 5,     // client: stop the command with this sequence
    Release = 6,    // client: end of the session
    Error = 7,      // server: code, message; the server closes the session after it
};

struct Frame
{
    FrameType type = FrameType::Error;
    uint32_t sequence = 0;
    std::string payload;
};

std::string EncodeFrame(FrameType type, uint32_t sequence, std::string_view payload);

// Collects received bytes and hands out whole frames.
class FrameReader final
{
public:
    enum Status { Incomplete, Ready, Malformed };

    void Append(const char *data, size_t size) { m_buffer.append(data, size); }
    // Ready: frame holds the next frame. Malformed: error says why; the stream is unusable.
    Status Next(Frame &frame, std::string &error);
    size_t Buffered() const { return m_buffer.size() - m_offset; }

private:
    std::string m_buffer;
    size_t m_offset = 0;
};

// NUL-separated fields of a logon, logon reply or error payload.
std::string JoinFields(const std::vector<std::string> &fields);
std::vector<std::string> SplitFields(std::string_view payload);

// UTF-16 <-> UTF-8. False for a lone surrogate or malformed UTF-8 (output then undefined).
bool Utf16ToUtf8(std::u16string_view text, std::string &out);
bool Utf8ToUtf16(std::string_view text, std::u16string &out);
// Number of UTF-16 units that the UTF-8 text becomes (malformed bytes count one each).
size_t Utf16Length(std::string_view text);
// Longest prefix of text, at most maxUnits UTF-16 units, that ends on a character boundary.
size_t Utf8PrefixForUnits(std::string_view text, size_t maxUnits);

} // namespace zemapi::wire
