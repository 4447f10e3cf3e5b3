#include "store/entries.h"

#include "store/text_helpers.h"

#include <cstring>

namespace {

void trimLowBounds(const char* p, qsizetype n, qsizetype& begin, qsizetype& end)
{
    begin = 0;
    end = n;
    while (begin < end && static_cast<unsigned char>(p[begin]) <= 0x20)
        ++begin;
    // A horse's race index holds a short list in a long field: its blanks go eight at a time.
    while (end - begin >= 8 && sjis::eightBlanks(p + end - 8))
        end -= 8;
    while (end > begin && static_cast<unsigned char>(p[end - 1]) <= 0x20)
        --end;
}

} // namespace

void entryBlock(LayoutBuilder& b, const QString& name, const std::vector<int>& parts, int count)
{
    const int pos = b.next();
    for (int i = 0; i < count; ++i) {
        for (int w : parts)
            b.unnamed({w});
    }
    const int width = (b.next() - pos) / count;
    b.indexed(name, pos, width, width, count);
}

QByteArray trimLow(const QByteArray& s)
{
    qsizetype b, e;
    trimLowBounds(s.constData(), s.size(), b, e);
    return s.mid(b, e - b);
}

QByteArray findEntryByKey(const QByteArray& line, const Field& block, int keyWidth, const QByteArray& key)
{
    const char* data = line.constData();
    const qsizetype size = line.size();
    for (int k = 0; k < block.count; ++k) {
        const qsizetype start = block.pos - 1 + qsizetype(block.stride) * k;
        if (start >= size)
            break; // the rest of the block is missing from a short line
        qsizetype b, e;
        trimLowBounds(data + start, qMin<qsizetype>(keyWidth, size - start), b, e);
        if (e - b == key.size() && std::memcmp(data + start + b, key.constData(), static_cast<size_t>(e - b)) == 0)
            return line.mid(start, block.width);
    }
    return QByteArray();
}
