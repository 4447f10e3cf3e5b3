#include "temp_store.h"

TempDir::TempDir() : m_path(m_dir.path() + QLatin1Char('/')) {}
