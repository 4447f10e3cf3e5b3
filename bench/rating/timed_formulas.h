/*
 * Wraps the engine's index formulas so that each call is timed. Every override forwards its
 * arguments unchanged to the formulas object held in r through timed(), which measures the call
 * with a QElapsedTimer and adds to the shared nsecs and calls counters. The counters sum over all
 * formulas together, so a benchmark reads them after a run to get the total time spent inside the
 * formulas and the number of calls. The results it sees are exactly those that r returns.
 */
#pragma once
// The rating engine's index formulas with each call timed, for the benchmarks that rate past runs
// again through the formulas' interface.
#include "rating/index_formulas.h"

#include <QElapsedTimer>

// The formulas of the rating engine, each call timed.
class TimedFormulas : public IndexFormulas {
public:
    // Nanoseconds summed over every timed call of every formula. Nothing here resets it, so a
    // caller that wants separate figures for separate runs zeroes it between them.
    qint64 nsecs = 0;
    // One count per forwarded call, so nsecs / calls is the mean cost of a formula call: 3,000,000
    // ns over 1,500 calls is 2,000 ns each.
    int calls = 0;

    // Runs f and returns its result by value. The return type is deduced, so the same wrapper
    // serves the QString formulas and the int pace-time ones.
    template <class F>
    auto timed(F f)
    {
        QElapsedTimer t;
        t.start();
        auto r = f();
        // The elapsed time is read as soon as f returns, so the count and the return of r fall
        // outside the measured span.
        nsecs += t.nsecsElapsed();
        ++calls;
        return r;
    }
    // Bound once, when the object is built, to what ratingFormulas() returns; every override calls
    // through this reference.
    IndexFormulas& r = ratingFormulas();
    QString Calc_Baba_Race(const QString& a, const QString& b, const QString& c, const QString& d,
                           const QString& e) override
    {
        // The lambda captures the arguments by reference. It runs inside timed before this
        // override returns, so the references stay valid.
        return timed([&] { return r.Calc_Baba_Race(a, b, c, d, e); });
    }
    QString Get_Baba_Val(const QString& a, const QString& b, const QString& c, const QString& d) override
    {
        return timed([&] { return r.Get_Baba_Val(a, b, c, d); });
    }
    QString Calc_RwIdx_Std(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                           const QString& f, const QString& g) override
    {
        return timed([&] { return r.Calc_RwIdx_Std(a, b, c, d, e, f, g); });
    }
    QString Calc_LsIdx_Std(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                           const QString& f, const QString& g, const QString& h, const QString& i) override
    {
        return timed([&] { return r.Calc_LsIdx_Std(a, b, c, d, e, f, g, h, i); });
    }
    QString Calc_RwIdx_Cls(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                           const QString& f, const QString& g, const QString& h, const QString& i, const QString& j,
                           const QString& k, const QString& l, const QString& m, const QString& n,
                           const QString& o) override
    {
        return timed([&] { return r.Calc_RwIdx_Cls(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o); });
    }
    QString Calc_LsIdx_Cls(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                           const QString& f, const QString& g, const QString& h, const QString& i, const QString& j,
                           const QString& k, const QString& l, const QString& m, const QString& n, const QString& o,
                           const QString& p, const QString& q) override
    {
        return timed([&] { return r.Calc_LsIdx_Cls(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q); });
    }
    QString Calc_RwIdx_ClsDiff(const QString& a, const QString& b, const QString& c, const QString& d,
                               const QString& e, const QString& f, const QString& g, const QString& h,
                               const QString& i, const QString& j, const QString& k, const QString& l,
                               const QString& m, const QString& n) override
    {
        return timed([&] { return r.Calc_RwIdx_ClsDiff(a, b, c, d, e, f, g, h, i, j, k, l, m, n); });
    }
    QString Calc_LsIdx_Pace(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                            const QString& f, const QString& g) override
    {
        return timed([&] { return r.Calc_LsIdx_Pace(a, b, c, d, e, f, g); });
    }
    QString Calc_RwIdx_Chi(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                           const QString& f, const QString& g, const QString& h, const QString& i, const QString& j,
                           const QString& k, const QString& l) override
    {
        return timed([&] { return r.Calc_RwIdx_Chi(a, b, c, d, e, f, g, h, i, j, k, l); });
    }
    QString Calc_RwIdx_Sho(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                           const QString& f, const QString& g, const QString& h, const QString& i, const QString& j,
                           const QString& k, const QString& l) override
    {
        return timed([&] { return r.Calc_RwIdx_Sho(a, b, c, d, e, f, g, h, i, j, k, l); });
    }
    QString Calc_RwIdx_Kai(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                           const QString& f, const QString& g) override
    {
        return timed([&] { return r.Calc_RwIdx_Kai(a, b, c, d, e, f, g); });
    }
    // scale is passed through unchanged; timed deduces int for the two pace-time formulas.
    int Calc_PaceTime_Flat(const QString& a, const QString& b, const QString& c, int scale) override
    {
        return timed([&] { return r.Calc_PaceTime_Flat(a, b, c, scale); });
    }
    int Calc_PaceTime_Sho(const QString& a, const QString& b, const QString& c, int scale) override
    {
        return timed([&] { return r.Calc_PaceTime_Sho(a, b, c, scale); });
    }
};
