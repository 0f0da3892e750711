#include "utilsDll/fileNameCodec.h"

#include <QTextCodec>

namespace ZYX_zox2 {

namespace {

constexpr ushort kEscapeBase = 0xDC00;
constexpr uint kReplacement = '?';
// The word of a converter's state that holds what waits for the next piece.
constexpr int kPendingWord = 0;

// Length of the UTF-8 sequence that starts with this byte, 0 for a byte that starts none.
int sequenceLength(uchar lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Whether the byte may follow the lead byte at position 1 of its sequence: no overlong form, no
// encoded surrogate, nothing above U+10FFFF.
bool secondByteFits(uchar lead, uchar second)
{
    if ((second & 0xC0) != 0x80)
        return false;
    if (lead == 0xE0)
        return second >= 0xA0;
    if (lead == 0xED)
        return second <= 0x9F;
    if (lead == 0xF0)
        return second >= 0x90;
    if (lead == 0xF4)
        return second <= 0x8F;
    return true;
}

// How many bytes from `at` form one valid sequence: its length; 0 when they form none; -1 when the
// bytes end before a sequence that is valid so far is complete.
int validSequence(const uchar* at, int left)
{
    const int length = sequenceLength(at[0]);
    if (length <= 1)
        return length;
    for (int i = 1; i < length; ++i) {
        if (i >= left)
            return -1;
        if (i == 1 ? !secondByteFits(at[0], at[1]) : (at[i] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

void appendCodePoint(QString& text, uint codePoint)
{
    if (QChar::requiresSurrogates(codePoint)) {
        text += QChar(QChar::highSurrogate(codePoint));
        text += QChar(QChar::lowSurrogate(codePoint));
    } else {
        text += QChar(ushort(codePoint));
    }
}

void appendUtf8(QByteArray& bytes, uint codePoint)
{
    if (codePoint < 0x80) {
        bytes += char(codePoint);
    } else if (codePoint < 0x800) {
        bytes += char(0xC0 | (codePoint >> 6));
        bytes += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        bytes += char(0xE0 | (codePoint >> 12));
        bytes += char(0x80 | ((codePoint >> 6) & 0x3F));
        bytes += char(0x80 | (codePoint & 0x3F));
    } else {
        bytes += char(0xF0 | (codePoint >> 18));
        bytes += char(0x80 | ((codePoint >> 12) & 0x3F));
        bytes += char(0x80 | ((codePoint >> 6) & 0x3F));
        bytes += char(0x80 | (codePoint & 0x3F));
    }
}

class CFileNameCodec : public QTextCodec
{
public:
    QByteArray name() const override { return QByteArrayLiteral("UTF-8 keeping every byte"); }
    // No registered number: the codec is found as the locale's, never by number.
    int mibEnum() const override { return -1106; }

protected:
    // A stream's text may come in pieces: an unfinished sequence at the end of one piece waits in the
    // state for the next (at most three bytes, packed with their count into one word). Qt's own count
    // of remaining characters stays 0: Qt's folder listing takes a name with any remaining character
    // for one it cannot read and leaves it out, and a name is always whole.
    QString convertToUnicode(const char* input, int length, ConverterState* state) const override
    {
        QByteArray joined;
        if (state && (state->state_data[kPendingWord] & 0xFF) != 0) {
            const uint pending = state->state_data[kPendingWord];
            for (uint i = 0; i < (pending & 0xFF); ++i)
                joined += char((pending >> (8 * (i + 1))) & 0xFF);
            state->state_data[kPendingWord] = 0;
            joined.append(input, length);
            input = joined.constData();
            length = joined.size();
        }
        const auto* bytes = reinterpret_cast<const uchar*>(input);
        QString text;
        text.reserve(length);
        int at = 0;
        while (at < length) {
            const int valid = validSequence(bytes + at, length - at);
            if (valid < 0 && state) {
                uint pending = uint(length - at);
                for (int i = 0; at + i < length; ++i)
                    pending |= uint(bytes[at + i]) << (8 * (i + 1));
                state->state_data[kPendingWord] = pending;
                break;
            }
            if (valid <= 0) {
                text += QChar(ushort(kEscapeBase + bytes[at]));
                ++at;
                continue;
            }
            uint codePoint = valid == 1 ? bytes[at] : bytes[at] & (0xFF >> (valid + 1));
            for (int i = 1; i < valid; ++i)
                codePoint = (codePoint << 6) | (bytes[at + i] & 0x3F);
            appendCodePoint(text, codePoint);
            at += valid;
        }
        return text;
    }

    // A high surrogate at the end of a piece waits in the state for its low half.
    QByteArray convertFromUnicode(const QChar* input, int length, ConverterState* state) const override
    {
        QByteArray bytes;
        bytes.reserve(length);
        int at = 0;
        if (state && state->state_data[kPendingWord] != 0) {
            const ushort high = ushort(state->state_data[kPendingWord]);
            state->state_data[kPendingWord] = 0;
            if (length > 0 && input[0].isLowSurrogate()) {
                appendUtf8(bytes, QChar::surrogateToUcs4(high, input[0].unicode()));
                at = 1;
            } else {
                bytes += char(kReplacement);
            }
        }
        for (; at < length; ++at) {
            const ushort unit = input[at].unicode();
            if (QChar::isHighSurrogate(unit)) {
                if (at + 1 < length && input[at + 1].isLowSurrogate()) {
                    appendUtf8(bytes, QChar::surrogateToUcs4(unit, input[at + 1].unicode()));
                    ++at;
                } else if (at + 1 == length && state) {
                    state->state_data[kPendingWord] = unit;
                } else {
                    bytes += char(kReplacement);
                }
            } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
                bytes += char(unit - kEscapeBase);
            } else if (QChar::isLowSurrogate(unit)) {
                bytes += char(kReplacement);
            } else {
                appendUtf8(bytes, unit);
            }
        }
        return bytes;
    }
};

} // namespace

void keepFileNamesOfAnyBytes()
{
    static QTextCodec* installed = nullptr;
    if (installed)
        return;
    QTextCodec* locale = QTextCodec::codecForLocale();
    if (!locale || locale->mibEnum() != 106)
        return;
    // Qt keeps every codec made until the process ends.
    installed = new CFileNameCodec;
    QTextCodec::setCodecForLocale(installed);
}

} // namespace ZYX_zox2
