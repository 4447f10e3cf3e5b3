/*
 * Stands in for the index formulas so a test can see how they are called. Each text-returning
 * override hands its name and arguments to call, which appends a FormulaCall to calls and answers
 * results[name], or "**" when the table lacks that name. The two pace-time formulas record their
 * call the same way but always return pace. A test sets results and pace first, runs the code,
 * then compares calls with a list built by fcall; PrintTo lets gtest show each call as name(args).
 */
#pragma once
// Index formulas for tests: every call is recorded with its arguments, and the answers come from a
// table by formula name.
#include "rating/index_formulas.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <initializer_list>
#include <ostream>

// Equal only when the name and every argument match in order, so an expected call needs the full
// argument count.
struct FormulaCall {
    QString name;
    QStringList args;
    bool operator==(const FormulaCall& o) const { return name == o.name && args == o.args; }
};
// fcall("Get_Baba_Val", {"1", "2"}) gives name Get_Baba_Val with arguments [1, 2]; arguments are
// read as UTF-8.
inline FormulaCall fcall(const char* name, std::initializer_list<const char*> args)
{
    FormulaCall c{QString::fromLatin1(name), {}};
    for (const char* a : args)
        c.args << QString::fromUtf8(a);
    return c;
}
// Arguments are joined with commas unquoted, so an argument holding a comma reads as two in a
// failure message.
inline void PrintTo(const FormulaCall& c, std::ostream* os)
{
    *os << c.name.toStdString() << '(' << c.args.join(u',').toStdString() << ')';
}

// Formulas that record their calls and answer from a table by formula name ("**" for a name the
// table lacks; the early pace answers `pace`).
class RecordingFormulas : public IndexFormulas {
public:
    // Keyed by formula name alone: a formula gives the same answer whatever its arguments.
    QMap<QString, QString> results;
    // Returned by both pace-time formulas; results has no say in their answer.
    int pace = 358;
    // Appended in call order across the object's life; this class never clears it.
    QList<FormulaCall> calls;

    // Arguments are recorded in parameter order, a first, so a recorded list has one entry per
    // parameter.
    QString Calc_Baba_Race(const QString& a, const QString& b, const QString& c, const QString& d,
                           const QString& e) override
    {
        return call("Calc_Baba_Race", {a, b, c, d, e});
    }
    QString Get_Baba_Val(const QString& a, const QString& b, const QString& c, const QString& d) override
    {
        return call("Get_Baba_Val", {a, b, c, d});
    }
    QString Calc_RwIdx_Std(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                           const QString& f, const QString& g) override
    {
        return call("Calc_RwIdx_Std", {a, b, c, d, e, f, g});
    }
    QString Calc_LsIdx_Std(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                           const QString& f, const QString& g, const QString& h, const QString& i) override
    {
        return call("Calc_LsIdx_Std", {a, b, c, d, e, f, g, h, i});
    }
    QString Calc_RwIdx_Cls(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                           const QString& f, const QString& g, const QString& h, const QString& i, const QString& j,
                           const QString& k, const QString& l, const QString& m, const QString& n,
                           const QString& o) override
    {
        return call("Calc_RwIdx_Cls", {a, b, c, d, e, f, g, h, i, j, k, l, m, n, o});
    }
    QString Calc_LsIdx_Cls(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                           const QString& f, const QString& g, const QString& h, const QString& i, const QString& j,
                           const QString& k, const QString& l, const QString& m, const QString& n, const QString& o,
                           const QString& p, const QString& q) override
    {
        return call("Calc_LsIdx_Cls", {a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q});
    }
    QString Calc_RwIdx_ClsDiff(const QString& a, const QString& b, const QString& c, const QString& d,
                               const QString& e, const QString& f, const QString& g, const QString& h,
                               const QString& i, const QString& j, const QString& k, const QString& l,
                               const QString& m, const QString& n) override
    {
        return call("Calc_RwIdx_ClsDiff", {a, b, c, d, e, f, g, h, i, j, k, l, m, n});
    }
    QString Calc_LsIdx_Pace(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                            const QString& f, const QString& g) override
    {
        return call("Calc_LsIdx_Pace", {a, b, c, d, e, f, g});
    }
    QString Calc_RwIdx_Chi(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                           const QString& f, const QString& g, const QString& h, const QString& i, const QString& j,
                           const QString& k, const QString& l) override
    {
        return call("Calc_RwIdx_Chi", {a, b, c, d, e, f, g, h, i, j, k, l});
    }
    QString Calc_RwIdx_Sho(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                           const QString& f, const QString& g, const QString& h, const QString& i, const QString& j,
                           const QString& k, const QString& l) override
    {
        return call("Calc_RwIdx_Sho", {a, b, c, d, e, f, g, h, i, j, k, l});
    }
    QString Calc_RwIdx_Kai(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                           const QString& f, const QString& g) override
    {
        return call("Calc_RwIdx_Kai", {a, b, c, d, e, f, g});
    }
    // scale is recorded as decimal text, 10 as "10"; the text call returns is dropped.
    int Calc_PaceTime_Flat(const QString& a, const QString& b, const QString& c, int scale) override
    {
        call("Calc_PaceTime_Flat", {a, b, c, QString::number(scale)});
        return pace;
    }
    int Calc_PaceTime_Sho(const QString& a, const QString& b, const QString& c, int scale) override
    {
        call("Calc_PaceTime_Sho", {a, b, c, QString::number(scale)});
        return pace;
    }

private:
    // The recorded name equals the table key, so setting results["Calc_RwIdx_Std"] changes what
    // that formula returns.
    QString call(const char* name, const QStringList& args)
    {
        const QString n = QString::fromLatin1(name);
        calls << FormulaCall{n, args};
        return results.value(n, QStringLiteral("**"));
    }
};
