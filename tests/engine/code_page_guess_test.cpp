// The code-page guess over the beginning of a text: the three counts and the decision, and the
// letter-pair second opinion where the counts say ANSI.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/codepages/code_page_tables.h"
#include "engine/files/code_page_guess.h"
#include "engine/files/file_form.h"
#include "engine/files/russian_letter_pairs.h"

namespace {

std::string Bytes(BytesView view) { return std::string(view); }

TEST(CodePageGuess, RealTextsOfEachPage) {
  constexpr auto ansiText = AnsiBytes("Съешь же ещё этих мягких французских булок, да выпей чаю.");
  constexpr auto oemText = OemBytes(
      "╔══════════╗\r\n║ Отчёт    ║\r\n╟──────────╢\r\n║ ░▒▓ итог ║\r\n╚══════════╝\r\n"
      "┌────┐\r\n│ Да │\r\n└────┘\r\n");
  constexpr auto koi8Text =
      EncodeInCodePage(CodePageKoi8, "Привет, Мир! Вот Текст На Русском Языке, Где Слова С Большой Буквы.");
  struct Case {
    const char* name;
    std::string text;
    uint8_t expected;
  } cases[] = {
      {"empty", "", CodePageAnsi},
      {"plain ASCII", "Hello, world!\r\nNothing to see here.\r\n", CodePageAnsi},
      {"Windows-1251 prose", Bytes(ansiText), CodePageAnsi},
      {"DOS 866 box drawing", Bytes(oemText), CodePageOem},
      {"KOI8-R capitalised words", Bytes(koi8Text), CodePageKoi8},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectCodePage(c.text), c.expected) << c.name;
}

TEST(CodePageGuess, CountsEachMarkerOnce) {
  // Every ANSI marker, every OEM marker, and three KOI8-R triples (space, capital, small).
  std::string text(reinterpret_cast<const char*>(AnsiMarkerBytes), sizeof AnsiMarkerBytes);
  text.append(reinterpret_cast<const char*>(OemMarkerBytes), sizeof OemMarkerBytes);
  text += " \xF0\xD2 \xE0\xC0 \xFF\xDF";
  CodePageCounts counts = CountCodePageMarkers(text);
  EXPECT_EQ(counts.Ansi, 8u + 1u) << "the 8 markers, and the FF of the last triple";
  EXPECT_EQ(counts.Oem, 15u);
  EXPECT_EQ(counts.Koi8, 3u);
}

TEST(CodePageGuess, TripleBoundaries) {
  struct Case {
    const char* name;
    std::string text;
    uint32_t koi8;
  } cases[] = {
      {"digit before", "1\xE0\xC0", 1},
      {"carriage return before", "\r\xE0\xC0", 1},
      {"byte 60 before", "\x60\xE0\xC0", 1},
      {"letter a before does not count", "a\xE0\xC0", 0},
      {"capital below E0", " \xDF\xC0", 0},
      {"small above DF", " \xE0\xE0", 0},
      {"small below C0", " \xE0\xBF", 0},
      {"small at DF, capital at FF", " \xFF\xDF", 1},
      {"overlapping starts", "  \xE0\xC0\xC0", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CountCodePageMarkers(c.text).Koi8, c.koi8) << c.name;
}

TEST(CodePageGuess, DecisionOrder) {
  auto repeat = [](const char* bytes, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += bytes;
    return s;
  };
  const char* ansi = "\xFF";       // я in Windows-1251
  const char* oem = "\xB0";        // ░ in DOS 866
  const char* koi8 = " \xF0\xD2";  // a KOI8-R capitalised word start (and no other marker)
  // The counts decide in this order; where they say ANSI the letters of a text this short have
  // the last word. "яя рТ рТ" has two words with a capital after a small letter, which Russian
  // does not write, and reads as KOI8-R capitalised words.
  struct Case {
    const char* name;
    std::string text;
    uint8_t counts, guess;
  } cases[] = {
      {"OEM beats ANSI", repeat(ansi, 2) + repeat(oem, 3), CodePageOem, CodePageOem},
      {"equal ANSI and OEM stay ANSI", repeat(ansi, 3) + repeat(oem, 3), CodePageAnsi, CodePageAnsi},
      {"KOI8 beats ANSI", repeat(ansi, 1) + repeat(koi8, 2), CodePageKoi8, CodePageKoi8},
      {"equal ANSI and KOI8 stay ANSI", repeat(ansi, 2) + repeat(koi8, 2), CodePageAnsi, CodePageKoi8},
      {"OEM wins when both beat ANSI", repeat(oem, 2) + repeat(koi8, 5), CodePageOem, CodePageOem},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectCodePageByMarkers(c.text), c.counts) << c.name;
    EXPECT_EQ(DetectCodePage(c.text), c.guess) << c.name;
  }
}

TEST(CodePageGuess, OnlyTheSampleDecides) {
  std::string text(CodePageSampleSize, ' ');
  text += std::string(100, '\xB0');  // box drawing past the sample
  EXPECT_EQ(CountCodePageMarkers(text).Oem, 0u);
  EXPECT_EQ(DetectCodePage(text), CodePageAnsi);
  text[CodePageSampleSize - 1] = '\xB0';  // the last byte of the sample counts
  EXPECT_EQ(DetectCodePage(text), CodePageOem);

  // A triple must lie within the sample: bytes past it read as 0.
  std::string ends(CodePageSampleSize + 2, ' ');
  ends.replace(CodePageSampleSize - 3, 3, " \xE0\xC0");
  EXPECT_EQ(CountCodePageMarkers(ends).Koi8, 1u) << "triple ending at the sample's last byte";
  ends.replace(CodePageSampleSize - 3, 5, "  \xE0\xC0 ");
  EXPECT_EQ(CountCodePageMarkers(ends).Koi8, 0u) << "triple cut by the end of the sample";
  std::string shortText = " \xE0";
  EXPECT_EQ(CountCodePageMarkers(shortText).Koi8, 0u) << "a text that ends inside a triple";
}

// The same Russian texts in each of the three code pages, and a few only one page has.
struct Fragment {
  const char* name;
  std::string ansi, oem, koi8;
};
#define RUSSIAN(name, utf8)                                                                        \
  Fragment {                                                                                       \
    name, Bytes(EncodeInCodePage(CodePageAnsi, utf8)), Bytes(EncodeInCodePage(CodePageOem, utf8)), \
        Bytes(EncodeInCodePage(CodePageKoi8, utf8))                                                \
  }

const std::vector<Fragment>& Fragments() {
  static const std::vector<Fragment> fragments = {
      RUSSIAN("short, 40 bytes", "мы пошли домой через старый парк у реки"),
      RUSSIAN("short sentence", "Дети играли во дворе до самой темноты."),
      RUSSIAN("lower-case prose",
              "когда закончилась зима, мы поехали в деревню к дедушке, где он держал пчёл и коз, "
              "и каждое утро пили парное молоко с тёплым хлебом."),
      RUSSIAN("long prose, several lines",
              "Вечером в гостиницу приехала большая группа туристов. Они долго стояли у стойки, "
              "заполняли бланки и спорили, кому достанется номер с видом на море.\r\n"
              "Администратор терпеливо объясняла, что все номера одинаковые, а вид из окна зависит "
              "только от этажа.\r\nК полуночи шум наконец утих, и в холле остался только "
              "дежурный, который читал газету и пил остывший чай.\r\n"),
      RUSSIAN("upper case", "ВНИМАНИЕ! ДВЕРИ ЗАКРЫВАЮТСЯ. СЛЕДУЮЩАЯ СТАНЦИЯ - ПАРК КУЛЬТУРЫ."),
      RUSSIAN("upper-case heading and text",
              "ПРАВИЛА ПОЛЬЗОВАНИЯ\r\nкнигу можно взять домой на две недели, а словари читают "
              "только в зале.\r\n"),
      RUSSIAN("mixed with Latin",
              "Запустите make install, затем откройте файл config.ini и укажите путь к папке data."),
      RUSSIAN("mostly Latin, some Russian",
              "Options: --input FILE, --output FILE, --quiet (без сообщений), --force (перезаписать)"),
      RUSSIAN("with ё and ъ", "Объём её подъёма ещё не измерен, зато съёмка шла всё утро."),
      RUSSIAN("with digits and punctuation",
              "Итого: 12 шт. по 150 руб., всего 1800 руб.; оплата до 25.03, доставка - в апреле."),
  };
  return fragments;
}

TEST(CodePageGuess, RussianProseInEachCodePage) {
  for (const Fragment& f : Fragments()) {
    EXPECT_EQ(DetectCodePage(f.ansi), CodePageAnsi) << f.name << " in Windows-1251";
    EXPECT_EQ(DetectCodePage(f.oem), CodePageOem) << f.name << " in DOS 866";
    EXPECT_EQ(DetectCodePage(f.koi8), CodePageKoi8) << f.name << " in KOI8-R";
  }
}

TEST(CodePageGuess, TextsOfOneCodePage) {
  struct Case {
    const char* name;
    std::string text;
    uint8_t expected;
  } cases[] = {
      {"DOS 866 box drawing, few letters",
       Bytes(OemBytes("┌──────┬──────┐\r\n│ Имя  │ Цена │\r\n├──────┼──────┤\r\n│ чай  │   40 │\r\n"
                      "└──────┴──────┘\r\n")),
       CodePageOem},
      {"DOS 866 box drawing around prose",
       Bytes(OemBytes("╔════════════════════════════════════╗\r\n"
                      "║ программа запущена, ждите ответа  ║\r\n"
                      "╚════════════════════════════════════╝\r\n")),
       CodePageOem},
      {"KOI8-R capitalised words", Bytes(EncodeInCodePage(CodePageKoi8, "Мир Труд Май Весна Лето Осень")),
       CodePageKoi8},
      {"Windows-1251 with quotes and dashes",
       Bytes(AnsiBytes("«Да, — сказал он, — приходите завтра», и закрыл за собой дверь.")), CodePageAnsi},
      {"Windows-1251 upper case", Bytes(AnsiBytes("СРОЧНО! ДОКЛАД НУЖЕН К ПОНЕДЕЛЬНИКУ, БЕЗ ОПОЗДАНИЙ.")),
       CodePageAnsi},
      {"Latin only", "The quick brown fox jumps over the lazy dog, twice.\r\n", CodePageAnsi},
      {"bytes that are no text", std::string("\x01\x9C\xC4\x11\xFE\x00\x8B\xE3\x7F\xB7\xD1", 11), CodePageAnsi},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectCodePage(c.text), c.expected) << c.name;
}

// The counts come first: what they read as DOS 866 or KOI8-R stays so, whatever the letters say.
TEST(CodePageGuess, TheCountsDecideFirst) {
  std::string ansiProse = Fragments()[3].ansi;
  struct Case {
    const char* name;
    std::string text;
    uint8_t expected;
  } cases[] = {
      // Windows-1251 prose with more degree signs (B0, a DOS 866 marker) than ANSI markers.
      {"OEM markers outnumber ANSI ones", ansiProse + std::string(200, '\xB0'), CodePageOem},
      // A Windows-1251 text of small-then-capital pairs after spaces: KOI8-R capitalised words.
      {"KOI8-R triples outnumber ANSI markers", Bytes(AnsiBytes("аБ вГ дЕ жЗ иК лМ нО пР")), CodePageKoi8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectCodePageByMarkers(c.text), c.expected) << c.name;
    EXPECT_EQ(DetectCodePage(c.text), c.expected) << c.name;
  }
  for (const Fragment& f : Fragments()) {
    for (const std::string* text : {&f.ansi, &f.oem, &f.koi8}) {
      if (DetectCodePageByMarkers(*text) != CodePageAnsi) {
        EXPECT_EQ(DetectCodePage(*text), DetectCodePageByMarkers(*text)) << f.name;
      }
    }
  }
}

TEST(CodePageGuess, TheLettersLookAtTheSampleOnly) {
  const std::string koi8 = Fragments()[2].koi8;
  ASSERT_EQ(DetectCodePage(koi8), CodePageKoi8);
  std::string late = std::string(CodePageSampleSize, ' ') + koi8;
  EXPECT_EQ(DetectCodePage(late), CodePageAnsi) << "the prose lies past the sample";
  std::string inside = std::string(CodePageSampleSize - koi8.size(), ' ') + koi8 + std::string(5000, '\xFF');
  EXPECT_EQ(DetectCodePage(inside), CodePageKoi8) << "the prose ends the sample; what follows plays no part";
}

// Every Russian letter, small and capital, in each of the three code pages, reads as its own
// letter: a two-letter word scores the table's entry for that pair.
TEST(CodePageGuess, EachCodePageReadsItsOwnLetters) {
  static constexpr char32_t Small[] = U"абвгдежзийклмнопрстуфхцчшщъыьэюяё";
  static constexpr char32_t Capital[] = U"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁ";
  for (uint8_t page : {CodePageAnsi, CodePageOem, CodePageKoi8}) {
    for (int a = 0; a < RussianLetterCount; ++a) {
      for (int b = 0; b < RussianLetterCount; ++b) {
        std::string word = {char(CodePageByte(page, Capital[a])), char(CodePageByte(page, Small[b]))};
        ASSERT_EQ(RussianPairScore(word, page), RussianLetterPairs[a][b]) << int(page) << " " << a << " " << b;
        word = {char(CodePageByte(page, Small[a])), ' ', char(CodePageByte(page, Small[b]))};
        ASSERT_EQ(RussianPairScore(word, page), 0) << "no pair across a space";
      }
    }
  }
  // Box drawing and Latin letters are no Russian letters in any page.
  EXPECT_EQ(RussianPairScore(Bytes(OemBytes("═╬═║░")), CodePageOem), 0);
  EXPECT_EQ(RussianPairScore("abcdef", CodePageAnsi), 0);
  EXPECT_EQ(RussianPairScore(Fragments()[2].ansi, CodePageIso), 0) << "only the three document pages";
}

// A UTF-8 line in a page; quotes and dashes the page lacks become the plain ones its texts use.
std::string EncodeUtf8InCodePage(uint8_t page, const std::string& utf8) {
  std::string out;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t c = code_page_text::DecodeUtf8(utf8, pos);
    int b = CodePageByte(page, c);
    if (b < 0 && (c == U'«' || c == U'»')) b = '"';
    if (b < 0 && (c == U'—' || c == U'–')) b = '-';
    EXPECT_GE(b, 0) << "U+" << std::hex << uint32_t(c) << " in page " << int(page);
    out += char(b);
  }
  return out;
}

// Russian prose written for these tests and not learnt by the table: every line of it, in each
// code page, is read in its own.
TEST(CodePageGuess, HeldOutProseInEachCodePage) {
  std::ifstream file(TAVO_SOURCE_DIR "/tests/data/code_page_guess/prose.txt", std::ios::binary);
  ASSERT_TRUE(file) << "tests/data/code_page_guess/prose.txt";
  std::string line;
  int lines = 0;
  while (std::getline(file, line)) {
    if (line.empty()) continue;
    ++lines;
    for (uint8_t page : {CodePageAnsi, CodePageOem, CodePageKoi8})
      EXPECT_EQ(DetectCodePage(EncodeUtf8InCodePage(page, line)), page) << int(page) << ": " << line;
  }
  EXPECT_GE(lines, 40);
}

// Short texts as program messages, menus and file names have them: a word or a few, in each code
// page. The counts have next to nothing to go by here; the letters' case, where the words begin
// and end and what each reading makes of the other bytes decide.
TEST(CodePageGuess, ShortTextsInEachCodePage) {
  struct Case {
    const char* text;
    std::vector<uint8_t> pages;  // the pages it is written in and read back from
  } cases[] = {
      {"Успех", {CodePageKoi8, CodePageAnsi}},
      {"Нет", {CodePageKoi8, CodePageAnsi}},
      {"Имя", {CodePageKoi8, CodePageAnsi}},
      {"Текст", {CodePageKoi8, CodePageAnsi}},
      {"Шрифты", {CodePageKoi8, CodePageAnsi, CodePageOem}},
      {"Версия: %s", {CodePageKoi8, CodePageAnsi}},
      {"Аудио и видео", {CodePageKoi8, CodePageAnsi, CodePageOem}},
      {"Октябрь", {CodePageKoi8, CodePageAnsi, CodePageOem}},
      {"ошибки: %lu", {CodePageKoi8, CodePageAnsi}},
      {"\".endif\" без \".if\"", {CodePageKoi8, CodePageAnsi}},
      {"(%d) DSA и Elgamal", {CodePageKoi8, CodePageAnsi}},
      {"Этот", {CodePageOem, CodePageAnsi}},
      {"порт", {CodePageOem, CodePageAnsi}},
      {"выход", {CodePageOem, CodePageAnsi}},
      {"подмодуль", {CodePageOem, CodePageAnsi, CodePageKoi8}},
      {"Сбой stat(%s)", {CodePageOem, CodePageAnsi}},
      {"Курсор X11", {CodePageOem, CodePageAnsi}},
      // Abbreviations in capitals stay Windows-1251: read as KOI8-R they are small letters that
      // could be a word, but two letters are too few to leave the usual page for.
      {"ГБ", {CodePageAnsi}},
      {"%.1f МБ", {CodePageAnsi}},
      {"ОК", {CodePageAnsi}},
      {"ВНИМАНИЕ", {CodePageAnsi}},
  };
  for (const Case& c : cases)
    for (uint8_t page : c.pages)
      EXPECT_EQ(int(DetectCodePage(EncodeUtf8InCodePage(page, c.text))), int(page)) << int(page) << ": " << c.text;
}

// A0 is the no-break space of Windows-1251 and the letter а of DOS 866: only inside a word of
// DOS 866 letters does it count for DOS 866.
TEST(CodePageGuess, NoBreakSpacesOfWindows1251) {
  const std::string nbsp = "\xA0";
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string lines[] = {"при запуске программа читает файл настроек", "и только потом открывает окно",
                               "Если файла нет, берутся значения по умолчанию"};
  auto indented = [&](uint8_t page, const std::string& indent) {
    std::string text;
    for (const std::string& line : lines) text += indent + EncodeUtf8InCodePage(page, line) + "\r\n";
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    uint8_t expected;
  } cases[] = {
      // 10 no-break spaces a line of about 50 bytes: a fifth of the text.
      {"Windows-1251 indented with no-break spaces", indented(CodePageAnsi, repeat(nbsp, 10)), CodePageAnsi},
      {"Windows-1251 half no-break spaces", indented(CodePageAnsi, repeat(nbsp, 40)), CodePageAnsi},
      {"a no-break space before a dash", Bytes(AnsiBytes("Сервер\u00A0— это программа, которая отвечает на запросы")) +
                                             repeat(nbsp + " ", 12),
       CodePageAnsi},
      {"DOS 866 indented with its own no-break space", indented(CodePageOem, repeat("\xFF", 10)), CodePageOem},
      {"DOS 866 indented with spaces", indented(CodePageOem, repeat(" ", 10)), CodePageOem},
  };
  for (const Case& c : cases) EXPECT_EQ(int(DetectCodePage(c.text)), int(c.expected)) << c.name;

  struct Count {
    const char* name;
    std::string text;
    uint32_t oem;
  } counts[] = {
      {"inside a DOS 866 word", Bytes(OemBytes("мама")), 2},
      {"at a DOS 866 word's end", Bytes(OemBytes("она ")), 1},
      {"between spaces", " \xA0 ", 0},
      {"a run", repeat(nbsp, 8), 0},
      {"before a Windows-1251 capital", "\xA0\xC4", 0},
      {"at the start, before a digit", "\xA0" "5", 0},
  };
  for (const Count& c : counts) EXPECT_EQ(CountCodePageMarkers(c.text).Oem, c.oem) << c.name;
}

// ---- The file's form ------------------------------------------------------------------------

TEST(FileForm, MarksValidUtf8AndEverythingElse) {
  const std::string hello = "Привет, мир!";
  const std::string sampleOfAscii(CodePageSampleSize - 1, 'a');
  const struct {
    const char* name;
    std::string start;
    FileForm form;
  } cases[] = {
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + hello, FileForm::Utf8WithMark},
      {"the mark alone", "\xEF\xBB\xBF", FileForm::Utf8WithMark},
      {"UTF-8", hello, FileForm::Utf8},
      {"UTF-8 with a sign beyond the page", "price 5 \xE2\x82\xAC and \xF0\x9F\x98\x80", FileForm::Utf8},
      {"UTF-16LE", std::string("\xFF\xFE\x1F\x04", 4), FileForm::Utf16LE},
      {"UTF-16BE", std::string("\xFE\xFF\x04\x1F", 4), FileForm::Utf16BE},
      {"empty", "", FileForm::CodePage},
      {"pure ASCII", "plain text\r\n", FileForm::CodePage},
      {"1251", Bytes(AnsiBytes("Привет, мир!")), FileForm::CodePage},
      {"DOS 866", Bytes(OemBytes("║ Привет ║")), FileForm::CodePage},
      {"KOI8-R", Bytes(EncodeInCodePage(CodePageKoi8, "Привет, мир!")), FileForm::CodePage},
      {"an overlong form", "a\xC0\xAF" "b", FileForm::CodePage},
      {"a surrogate", "a\xED\xA0\x80" "b", FileForm::CodePage},
      {"beyond U+10FFFF", "a\xF4\x90\x80\x80" "b", FileForm::CodePage},
      {"a lone continuation byte", hello + "\x80", FileForm::CodePage},
      {"a sequence cut in the middle of the text", "\xD0" + std::string("bc"), FileForm::CodePage},
      // The sample ends inside a sequence: what is there is valid, and the rest is past it.
      {"cut by the end of the sample", sampleOfAscii.substr(0, CodePageSampleSize - 4) + "\xD0\x9F\xE2\x82" + "\xAC more",
       FileForm::Utf8},
      {"only a cut sequence", sampleOfAscii + "\xD0\x9F", FileForm::CodePage},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectFileForm(c.start), c.form) << c.name;
  EXPECT_STREQ(FileFormName(FileForm::Utf8WithMark), "UTF-8 (BOM)");
  EXPECT_STREQ(FileFormName(FileForm::CodePage), "");
}

// Russian prose in each code page is never read as UTF-8, line by line or as a whole; in
// UTF-8 it always is.
TEST(FileForm, RussianProseInACodePageIsNeverUtf8) {
  std::ifstream file(TAVO_SOURCE_DIR "/tests/data/code_page_guess/prose.txt", std::ios::binary);
  ASSERT_TRUE(file);
  std::string line, whole;
  while (std::getline(file, line)) {
    if (line.empty()) continue;
    whole += line + "\r\n";
    EXPECT_EQ(DetectFileForm(line), FileForm::Utf8) << line;
    for (uint8_t page : {CodePageAnsi, CodePageOem, CodePageKoi8})
      EXPECT_EQ(DetectFileForm(EncodeUtf8InCodePage(page, line)), FileForm::CodePage) << int(page) << ": " << line;
  }
  for (uint8_t page : {CodePageAnsi, CodePageOem, CodePageKoi8})
    EXPECT_EQ(DetectFileForm(EncodeUtf8InCodePage(page, whole)), FileForm::CodePage) << int(page);
}

// A Unicode file read as a page's bytes and written back: the page is the first that holds
// every character, and the bytes come back exactly, mark and breaks as they were; where that
// cannot be, the first character in the way and its line.
TEST(FileForm, ReadAsAPageAndWrittenBackExactly) {
  auto utf16 = [](const std::u16string& text, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t u : text) {
      const char low = char(u & 0xFF), high = char(u >> 8);
      out += little ? low : high;
      out += little ? high : low;
    }
    return out;
  };
  const struct {
    const char* name;
    std::string file;
    FileForm form;
    bool exact;
    uint8_t page;
    std::string text;
    char32_t problem;
    size_t line;
  } cases[] = {
      {"UTF-8, CR LF", "Привет,\r\nмир! €5", FileForm::Utf8, true, CodePageAnsi, Bytes(AnsiBytes("Привет,\r\nмир! €5")), 0, 0},
      {"UTF-8 with its mark, LF and a lone CR", "\xEF\xBB\xBFабв\nгде\rжз", FileForm::Utf8WithMark, true, CodePageAnsi,
       Bytes(AnsiBytes("абв\nгде\rжз")), 0, 0},
      {"box drawing: only in 866", "╔═╗ Итог\r\n", FileForm::Utf8, true, CodePageOem, Bytes(OemBytes("╔═╗ Итог\r\n")), 0, 0},
      {"UTF-16LE", utf16(u"Да\r\nнет", true), FileForm::Utf16LE, true, CodePageAnsi, Bytes(AnsiBytes("Да\r\nнет")), 0, 0},
      {"UTF-16BE", utf16(u"Да", false), FileForm::Utf16BE, true, CodePageAnsi, Bytes(AnsiBytes("Да")), 0, 0},
      {"a Greek letter on line 2", "абв\nгд α", FileForm::Utf8, false, CodePageAnsi, "", U'α', 2},
      {"an emoji", "ok 😀", FileForm::Utf8, false, CodePageAnsi, "", U'😀', 1},
      {"a combining accent", "за́мок", FileForm::Utf8, false, CodePageAnsi, "", U'\u0301', 1},
      {"a malformed sequence", "аб\xD0", FileForm::Utf8, false, CodePageAnsi, "", U'\uFFFD', 1},
      {"an overlong form", "a\xC0\xAF", FileForm::Utf8, false, CodePageAnsi, "", U'\uFFFD', 1},
      {"half a UTF-16 unit", utf16(u"Да", true) + "\x41", FileForm::Utf16LE, false, CodePageAnsi, "", U'\uFFFD', 1},
      {"« and ╔: each in a page, none holds both", "«╔»", FileForm::Utf8, false, CodePageAnsi, "", U'╔', 1},
      {"KOI8-R only: ≤ and ⌠", "x ≤ 5 ⌠", FileForm::Utf8, true, CodePageKoi8,
       Bytes(EncodeInCodePage(CodePageKoi8, "x ≤ 5 ⌠")), 0, 0},
      {"only the mark", "\xEF\xBB\xBF", FileForm::Utf8WithMark, true, CodePageAnsi, "", 0, 0},
      {"only the UTF-16 mark", "\xFF\xFE", FileForm::Utf16LE, true, CodePageAnsi, "", 0, 0},
      {"a lone UTF-16 surrogate on line 2", utf16(u"а\n\xD800б", true), FileForm::Utf16LE, false, CodePageAnsi, "",
       U'\uFFFD', 2},
      {"an emoji in UTF-16", utf16(u"а\U0001F600", false), FileForm::Utf16BE, false, CodePageAnsi, "", U'😀', 1},
  };
  for (const auto& c : cases) {
    const FormReading reading = ReadFileForm(c.file, c.form);
    EXPECT_EQ(reading.Exact, c.exact) << c.name;
    if (c.exact) {
      EXPECT_EQ(int(reading.Page), int(c.page)) << c.name;
      EXPECT_EQ(reading.Text, c.text) << c.name;
      EXPECT_EQ(WriteFileForm(reading.Text, reading.Page, c.form), c.file) << c.name;
    } else {
      EXPECT_EQ(uint32_t(reading.Problem), uint32_t(c.problem)) << c.name;
      EXPECT_EQ(reading.ProblemLine, c.line) << c.name;
    }
  }
  // A code-page file is its own bytes.
  EXPECT_EQ(ReadFileForm("\xCF\xF0", FileForm::CodePage).Text, "\xCF\xF0");
  EXPECT_EQ(WriteFileForm("\xCF\xF0", CodePageAnsi, FileForm::CodePage), "\xCF\xF0");
}

// The Russian prose of the tests, in UTF-8, reads as 1251 and comes back byte for byte.
TEST(FileForm, RussianProseInUtf8ComesBackExactly) {
  std::ifstream file(TAVO_SOURCE_DIR "/tests/data/code_page_guess/prose.txt", std::ios::binary);
  ASSERT_TRUE(file);
  std::stringstream whole;
  whole << file.rdbuf();
  const FormReading reading = ReadFileForm(whole.str(), FileForm::Utf8);
  ASSERT_TRUE(reading.Exact) << "U+" << std::hex << uint32_t(reading.Problem) << " on line " << std::dec
                             << reading.ProblemLine;
  EXPECT_EQ(int(reading.Page), int(CodePageAnsi));
  EXPECT_EQ(WriteFileForm(reading.Text, reading.Page, FileForm::Utf8), whole.str());
}

}  // namespace
