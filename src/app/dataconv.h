#pragma once
// Files of the older store format: the six record types whose layout changed keep their older
// lines in ".sdt" files, their current lines in ".sdtn" files.
#include <QString>

// The number of older files (extension ".sdt", exactly) under folder ddir, sub-folders included.
int count_tgt_file(const QString& ddir);
// count_tgt_file summed over the folders BR, HN, HS, SD, SK and UM of gDataDir.
int sum_all_tgt_file();
