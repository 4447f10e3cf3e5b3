#pragma once
// Windows of one class kept apart: several windows open at once and driven through one
// interleaving of steps must each show, after every step, what the same window shows after the
// same steps of its own when it is the only one open.
#include "platform/stringgrid_model.h"

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A grid's rows as lines of what a window shows: "name row:cell|cell|...".
inline QStringList gridRows(const char* name, const StringGridModel& g)
{
    QStringList out;
    for (int r = 0; r < g.RowCount(); ++r)
        out << QString::fromLatin1(name) + u' ' + QString::number(r) + u':' + g.rowCells(r).join(u'|');
    return out;
}

template <class W>
struct WindowStep {
    int window;       // the window that acts, 0-based
    std::string what; // named in a failure
    std::function<void(W*)> act;
};

template <class W>
struct WindowsApart {
    std::function<W*(int)> open;         // opens window i
    std::function<void(W*)> close;       // closes one
    std::function<QStringList(W*)> look; // what a window shows, one line per part

    // Fails at the first step after which some window shows other than it does alone.
    void expectApart(int count, const std::vector<WindowStep<W>>& steps) const
    {
        std::vector<std::vector<QStringList>> alone(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE("window " + std::to_string(i) + " alone");
            W* w = open(i);
            alone[size_t(i)].push_back(look(w));
            for (const WindowStep<W>& s : steps)
                if (s.window == i) {
                    SCOPED_TRACE("after " + s.what);
                    s.act(w);
                    alone[size_t(i)].push_back(look(w));
                }
            close(w);
        }

        std::vector<W*> windows;
        for (int i = 0; i < count; ++i)
            windows.push_back(open(i));
        std::vector<size_t> done(static_cast<size_t>(count), 0);
        const auto same = [&](size_t k, const std::string& after) {
            for (int i = 0; i < count; ++i) {
                SCOPED_TRACE("together, step " + std::to_string(k) + " after " + after);
                const QStringList now = look(windows[size_t(i)]);
                const QStringList& want = alone[size_t(i)][done[size_t(i)]];
                if (now == want)
                    continue;
                qsizetype line = 0;
                while (line < now.size() && line < want.size() && now[line] == want[line])
                    ++line;
                ADD_FAILURE() << "window " << i << " differs from itself alone at line " << line << ":\n  shows "
                              << now.value(line).toStdString() << "\n  alone " << want.value(line).toStdString();
                return false;
            }
            return true;
        };
        if (same(0, "opening"))
            for (size_t k = 0; k < steps.size(); ++k) {
                const WindowStep<W>& s = steps[k];
                s.act(windows[size_t(s.window)]);
                ++done[size_t(s.window)];
                if (!same(k + 1, "window " + std::to_string(s.window) + ": " + s.what))
                    break;
            }
        for (W* w : windows)
            close(w);
    }
};
