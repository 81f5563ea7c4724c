// The one edit-control contract suite. contract_test.cpp holds the tests; each main file gives
// the suite its implementation (a factory of fresh controls) and an independent reading of bytes
// in a code page to compare what the user sees with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/edit_control.h"

struct ContractSubject {
  std::unique_ptr<EditControl> control;
  int32_t visibleLines = 0;  // whole lines the view shows
};

struct ContractTarget {
  const char* name;
  ContractSubject (*make)();
};

// The UTF-16 reading of bytes in a mode's code page (CodePageAnsi, CodePageOem, CodePageKoi8), by
// an implementation other than the one under test: the platform's own conversion on Windows,
// iconv natively.
std::u16string ReferenceReading(uint8_t mode, std::string_view bytes);

class EditControlContract : public ::testing::TestWithParam<ContractTarget> {
 protected:
  void SetUp() override {
    subject_ = GetParam().make();
    edit = subject_.control.get();
    visibleLines = subject_.visibleLines;
    ASSERT_NE(edit, nullptr);
  }
  void TearDown() override { subject_.control.reset(); }

  EditControl* edit = nullptr;
  int32_t visibleLines = 0;

 private:
  ContractSubject subject_;
};

inline void PrintTo(const ContractTarget& target, std::ostream* out) { *out << target.name; }

inline std::string ContractTargetName(const ::testing::TestParamInfo<ContractTarget>& info) { return info.param.name; }
