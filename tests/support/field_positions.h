#pragma once
// Pins field positions of record layouts: a table of (layout, name, position, width) cases.
#include "store/layout.h"

#include <gtest/gtest.h>

#include <initializer_list>

struct FieldAt {
    const Layout& l;
    const char* name;
    int pos, width;
};

inline void expectFieldsAt(std::initializer_list<FieldAt> cases)
{
    for (const auto& c : cases) {
        const Field f = c.l.field(QString::fromLatin1(c.name));
        EXPECT_EQ(f.pos, c.pos) << c.l.type().constData() << " " << c.name;
        EXPECT_EQ(f.width, c.width) << c.l.type().constData() << " " << c.name;
    }
}
