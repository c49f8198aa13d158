/*
 * Turns frames into bytes and back, and converts text between UTF-8 and UTF-16. EncodeFrame writes
 * the header and payload that FrameReader::Next later takes apart from its buffer, once enough
 * bytes have been appended. JoinFields and SplitFields handle the NUL-separated payloads. The
 * functions that read UTF-8 share DecodeOne, so they agree on what is malformed, but Utf8ToUtf16
 * refuses such text while the two measuring functions count a bad byte as one unit.
 */
#include "platform/zemapi/Wire.h"

namespace zemapi::wire {

namespace {

void PutBigEndian(std::string &out, uint32_t value)
{
    out.push_back(static_cast<char>((value >> 24) & 0xFF));
    out.push_back(static_cast<char>((value >> 16) & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

uint32_t GetBigEndian(const char *data)
{
    // The bytes are read as unsigned because plain char may be signed: 0xFF would widen to
    // 0xFFFFFFFF and spoil the higher bytes. The caller guarantees four readable bytes.
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8)
           | uint32_t(bytes[3]);
}

// Length of the UTF-8 sequence that starts with lead, 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could start nothing but overlong forms of ASCII.
    // That is why DecodeOne needs no overlong check for two bytes.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Decodes one character at text[pos]; returns its byte length, 0 when malformed.
int DecodeOne(std::string_view text, size_t pos, char32_t &code)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    const int length = SequenceLength(lead);
    if (length == 0 || pos + length > text.size())
        return 0;
    if (length == 1) {
        code = lead;
        return 1;
    }
    // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and
    // 4. For E2 82 AC, the lead gives 0x2, the next byte 0x82 and the last 0x20AC.
    code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Each character has one accepted encoding: E0 80 AF would give 0x2F, which fits in one byte.
    // Surrogate values and anything beyond 0x10FFFF are refused too. The code argument may have
    // been changed even when 0 is returned.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

// The payload length is not compared with MaxPayload here, so callers must keep to it; FrameReader
// refuses a longer frame. "db_state" gives 9 + 8 = 17 bytes.
std::string EncodeFrame(FrameType type, uint32_t sequence, std::string_view payload)
{
    std::string out;
    out.reserve(HeaderSize + payload.size());
    PutBigEndian(out, static_cast<uint32_t>(payload.size()));
    out.push_back(static_cast<char>(type));
    PutBigEndian(out, sequence);
    out.append(payload);
    return out;
}

FrameReader::Status FrameReader::Next(Frame &frame, std::string &error)
{
    if (Buffered() < HeaderSize)
        return Incomplete;
    const char *head = m_buffer.data() + m_offset;
    const uint32_t length = GetBigEndian(head);
    const auto type = static_cast<unsigned char>(head[4]);
    // Checked as soon as the header is there, so a bad length is reported without waiting for its
    // payload. Malformed consumes nothing, and further calls return it again.
    if (length > MaxPayload) {
        error = "frame of " + std::to_string(length) + " bytes is longer than allowed";
        return Malformed;
    }
    // Relies on the FrameType values being contiguous from Logon to Error; a type added outside
    // that range needs these bounds changed.
    if (type < static_cast<unsigned char>(FrameType::Logon)
        || type > static_cast<unsigned char>(FrameType::Error)) {
        error = "unknown frame type " + std::to_string(type);
        return Malformed;
    }
    if (Buffered() < HeaderSize + length)
        return Incomplete;
    frame.type = static_cast<FrameType>(type);
    frame.sequence = GetBigEndian(head + 5);
    frame.payload.assign(head + HeaderSize, length);
    // Consumed bytes are skipped by moving the offset, which avoids shifting the buffer for each
    // frame. The payload is copied before this, because clear and erase make head invalid.
    m_offset += HeaderSize + length;
    if (m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
    } else if (m_offset > 65536 && m_offset * 2 > m_buffer.size()) {
        m_buffer.erase(0, m_offset);
        m_offset = 0;
    }
    return Ready;
}

// A field must not contain a NUL itself, or SplitFields would return it as two. An empty list and
// a single empty field both give an empty string.
std::string JoinFields(const std::vector<std::string> &fields)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out.push_back('\0');
        out.append(fields[i]);
    }
    return out;
}

// The result has one field more than there are NULs, so it is never empty, and a trailing NUL
// yields a last empty field.
std::vector<std::string> SplitFields(std::string_view payload)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t end = payload.find('\0', start);
        if (end == std::string_view::npos) {
            fields.emplace_back(payload.substr(start));
            return fields;
        }
        fields.emplace_back(payload.substr(start, end - start));
        start = end + 1;
    }
}

bool Utf16ToUtf8(std::u16string_view text, std::string &out)
{
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            // Combines the pair and steps over its second half. D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return false;
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return true;
}

bool Utf8ToUtf16(std::string_view text, std::u16string &out)
{
    out.clear();
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) { // fast path for ASCII
            out.push_back(byte);
            ++pos;
            continue;
        }
        char32_t code = 0;
        const int length = DecodeOne(text, pos, code);
        if (length == 0)
            return false;
        pos += length;
        if (code >= 0x10000) {
            // The reverse of the pairing above: 0x1F600 leaves 0xF600, whose upper bits give 0x3D
            // (D83D) and lower ten bits 0x200 (DE00).
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return true;
}

size_t Utf16Length(std::string_view text)
{
    size_t units = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++units;
            ++pos;
            continue;
        }
        char32_t code = 0;
        const int length = DecodeOne(text, pos, code);
        // Four-byte sequences are exactly the characters from 0x10000 up, which need a surrogate
        // pair. A malformed byte has length 0 and counts as one unit.
        units += (length == 4) ? 2 : 1;
        pos += length == 0 ? 1 : length;
    }
    return units;
}

// Returns a byte count, not units. With a three-byte and then a four-byte character and maxUnits
// 2, the first uses one unit, the second would make three, so the result is 3. It can be 0 when
// maxUnits is 1 and the first character needs two.
size_t Utf8PrefixForUnits(std::string_view text, size_t maxUnits)
{
    size_t units = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t code = 0;
        int length = static_cast<unsigned char>(text[pos]) < 0x80 ? 1 : DecodeOne(text, pos, code);
        const size_t needed = length == 4 ? 2 : 1;
        if (length == 0)
            length = 1;
        if (units + needed > maxUnits)
            break;
        units += needed;
        pos += length;
    }
    return pos;
}

} // namespace zemapi::wire
