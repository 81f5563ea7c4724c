// The contract suite on the portable TextModel, with the reading of the bytes taken from iconv.
#include <iconv.h>

#include <array>
#include <cerrno>

#include "contract_suite.h"
#include "platform/portable/text_model.h"

namespace {

constexpr int32_t kVisibleLines = 10;

ContractSubject MakeTextModel() {
  auto model = std::make_unique<TextModel>();
  model->SetVisibleLineCount(kVisibleLines);
  ContractSubject subject;
  subject.control = std::move(model);
  subject.visibleLines = kVisibleLines;
  return subject;
}

// Each byte's character as iconv reads it. iconv knows no character for 0x98 of Windows-1251;
// the platform reads that byte as U+0098, and so does the reference.
std::array<char16_t, 256> IconvTable(const char* name) {
  std::array<char16_t, 256> table{};
  iconv_t converter = iconv_open("UTF-16LE", name);
  if (converter == iconv_t(-1)) {
    ADD_FAILURE() << "iconv has no " << name;
    return table;
  }
  for (int byte = 0; byte < 256; ++byte) {
    char in = char(byte);
    unsigned char out[4] = {};
    char* from = &in;
    char* to = reinterpret_cast<char*>(out);
    size_t left = 1, room = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &from, &left, &to, &room) == size_t(-1) || room != 2)
      table[size_t(byte)] = char16_t(byte);
    else
      table[size_t(byte)] = char16_t(out[0] | (out[1] << 8));
  }
  iconv_close(converter);
  return table;
}

}  // namespace

std::u16string ReferenceReading(uint8_t mode, std::string_view bytes) {
  static const std::array<char16_t, 256> tables[CodePageModeCount] = {IconvTable("CP1251"), IconvTable("CP866"),
                                                                      IconvTable("KOI8-R")};
  const auto& table = tables[mode < CodePageModeCount ? mode : 0];
  std::u16string text(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) text[i] = table[uint8_t(bytes[i])];
  return text;
}

INSTANTIATE_TEST_SUITE_P(TextModel, EditControlContract, ::testing::Values(ContractTarget{"TextModel", &MakeTextModel}),
                         ContractTargetName);

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
