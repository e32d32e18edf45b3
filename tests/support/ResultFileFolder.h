#pragma once

#include "entry/GeneratorState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// A fresh folder with the name of a result file in it, and a fresh generator state.
class ResultFileFolder : public testing::Test {
  protected:
    TempDir dir;
    const QString file = dir.FilePath("result.txt");
    const std::filesystem::path filePath = dir.Path() / "result.txt";
    GeneratorState state;
};
