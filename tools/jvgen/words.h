#pragma once
// The words horse names are made of, and the crown names of owners.
#include <QString>

#include <vector>

namespace jvgen {

struct NameWord {
    QString kana, eng, meaning;
    QString lang; // 英 伊 仏 西 独 羅 日; empty for a crown name
    int sex = 0;  // 1 a male's word, 2 a female's, 0 either
    // What the word means and where it comes from: "星（英）", "桜" for a Japanese word.
    QString origin() const;
};

const std::vector<NameWord>& horseWords();
const std::vector<NameWord>& crownWords();

} // namespace jvgen
