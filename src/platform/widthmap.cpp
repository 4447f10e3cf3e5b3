/*
 * Maps text between full-width and half-width forms with ICU transliterators. Each thread builds
 * one transliterator per direction on its first call. After that, each call copies the string's
 * UTF-16 units into an ICU string, transliterates it in place and copies the result back. If ICU
 * cannot create a transliterator, a runtime_error carries its id.
 */
#include "platform/widthmap.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>

namespace widthmap {
namespace {

// Transliterators are costly to build, so each is made once per thread.
icu::Transliterator* make(const char* id)
{
    // ICU only proceeds when the error code starts as success.
    UErrorCode err = U_ZERO_ERROR;
    icu::Transliterator* t = icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(id),
                                                                 UTRANS_FORWARD, err);
    if (U_FAILURE(err) || !t)
        throw std::runtime_error(std::string("transliterator not available: ") + id);
    return t;
}

QString apply(icu::Transliterator* t, const QString& s)
{
    // An empty string is returned without building an ICU string.
    if (s.isEmpty())
        return s;
    // QString and UnicodeString both hold UTF-16 units, so the data is copied unit for unit with
    // no conversion.
    icu::UnicodeString u(reinterpret_cast<const UChar*>(s.constData()), static_cast<int32_t>(s.size()));
    t->transliterate(u);
    return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

} // namespace

QString toHalfWidth(const QString& s)
{
    // If make throws, the thread_local is not initialised, and the next call in that thread tries
    // again.
    thread_local std::unique_ptr<icu::Transliterator> t(make("Fullwidth-Halfwidth"));
    return apply(t.get(), s);
}

QString toFullWidth(const QString& s)
{
    thread_local std::unique_ptr<icu::Transliterator> t(make("Halfwidth-Fullwidth"));
    return apply(t.get(), s);
}

} // namespace widthmap
