// The default table files shipped beside the program: «mbx.tbl» transliterates Russian text into
// Latin letters and back, «all.tbl» holds no pair. Read as the build made them (Windows-1251).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/codepages/code_page_tables.h"
#include "engine/convert/multi_replace.h"
#include "engine/files/path_names.h"

namespace {

const std::string TableDir = TAVO_TABLE_DIR;

PairList Load(const std::string& name) {
  PairList pairs;
  size_t ignored = 0;
  LoadPairTableFiles({TableDir + "/" + name}, &pairs, &ignored);
  EXPECT_EQ(ignored, 0u);
  return pairs;
}

// Both files together, as the editor reads them for Alt+T and Ctrl+T.
PairList Translit() {
  PairList pairs;
  size_t ignored = 0;
  const size_t count = LoadPairTableFiles({TableDir + "/mbx.tbl", TableDir + "/all.tbl"}, &pairs, &ignored);
  EXPECT_EQ(count, pairs.size());
  EXPECT_GT(count, 0u);
  EXPECT_EQ(ignored, 0u);
  return pairs;
}

Bytes Apply(const PairList& pairs, bool reverse, std::string text) {
  PairsOutcome outcome = ApplyPairs(pairs, reverse, &text);
  EXPECT_TRUE(outcome.Finished);
  return text;
}

TEST(DefaultTables, AllTableHoldsNoPairButSaysWhy) {
  EXPECT_TRUE(Load("all.tbl").empty());
  std::ifstream in(TableDir + "/all.tbl", std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(file.empty());
  EXPECT_NE(file.find(Bytes(AnsiBytes("Пар в ней нет"))), Bytes::npos) << "the reason is written in 1251";
}

TEST(DefaultTables, MbxHasEveryRussianLetterInBothCasesWithinTheLimit) {
  const PairList pairs = Load("mbx.tbl");
  EXPECT_LE(pairs.size(), MaxReplacePairs);
  const Bytes letters(AnsiBytes("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"));
  for (char letter : letters) {
    bool found = false;
    for (const ReplacePair& pair : pairs) found = found || pair.Key == Bytes(1, letter);
    EXPECT_TRUE(found) << "no pair for the 1251 byte " << int(uint8_t(letter));
  }
  for (const ReplacePair& pair : pairs)
    for (char c : pair.Value) EXPECT_LT(uint8_t(c), 0x80) << "values are plain ASCII";
}

// The standard's letters, the c/cz rule and whole sentences, forward and back.
TEST(DefaultTables, MbxFollowsTheStandardAndComesBack) {
  struct Case {
    Bytes Russian;
    const char* Latin;
  };
  const Case cases[] = {
      {Bytes(AnsiBytes("Щукин Пётр Ильич")), "Shhukin Pyotr Il`ich"},
      {Bytes(AnsiBytes("Цветаева Марина Ивановна")), "Czvetaeva Marina Ivanovna"},
      {Bytes(AnsiBytes("Цицерон и отец на улице")), "Ciceron i otecz na ulice"},
      {Bytes(AnsiBytes("Чайковский, Жуковский, Хрущёв")), "Chajkovskij, Zhukovskij, Xrushhyov"},
      {Bytes(AnsiBytes("Объём подъезда, Юлия, Яна, Эдуард")), "Ob``yom pod``ezda, Yuliya, Yana, E`duard"},
      {Bytes(AnsiBytes("Съешь же ещё этих мягких французских булок, да выпей чаю.")),
       "S``esh` zhe eshhyo e`tix myagkix franczuzskix bulok, da vy'pej chayu."},
      {Bytes(AnsiBytes("В чащах юга жил бы цитрус? Да, но фальшивый экземпляр!")),
       "V chashhax yuga zhil by' citrus? Da, no fal`shivy'j e`kzemplyar!"},
      {Bytes(AnsiBytes("ЦЕНА ЦАРЯ, Цюрих, цыплёнок")), "CENA CzARYa, Cyurix, cy'plyonok"},
      {Bytes(AnsiBytes("Москва, ул. Льва Толстого, д. 16")), "Moskva, ul. L`va Tolstogo, d. 16"},
  };
  const PairList pairs = Translit();
  for (const Case& c : cases) {
    const Bytes latin = Apply(pairs, false, c.Russian);
    EXPECT_EQ(latin, c.Latin);
    EXPECT_EQ(Apply(pairs, true, latin), c.Russian) << c.Latin;
  }
}

// Every sequence of two and three small letters comes back, and every two letters in any case,
// except those the header names: е or ь before ъ or ь (no Russian word has them; after ц the е
// may still come back), and capital Ъ and Ь, which come back small. The two-letter exceptions are
// checked to fail, so that the header stays true.
TEST(DefaultTables, EveryLetterSequenceComesBackButTheNamedOnes) {
  const Bytes small(AnsiBytes("абвгдеёжзийклмнопрстуфхцчшщъыьэюя"));
  const Bytes capital(AnsiBytes("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"));
  const Bytes bothCases = small + capital;
  const Bytes notBack[] = {Bytes(AnsiBytes("еъ")), Bytes(AnsiBytes("еь")), Bytes(AnsiBytes("ьъ")),
                           Bytes(AnsiBytes("ьь"))};
  const char hardCapital = Bytes(AnsiBytes("Ъ"))[0], softCapital = Bytes(AnsiBytes("Ь"))[0];
  auto named = [&](const Bytes& word) {
    Bytes folded = word;
    for (char& c : folded) {
      size_t at = capital.find(c);
      if (at != Bytes::npos) c = small[at];
    }
    for (const Bytes& pair : notBack)
      if (folded.find(pair) != Bytes::npos) return true;
    return false;
  };
  auto hasHardOrSoftCapital = [&](const Bytes& word) {
    return word.find(hardCapital) != Bytes::npos || word.find(softCapital) != Bytes::npos;
  };

  std::vector<Bytes> words;
  for (char a : small)
    for (char b : small) {
      words.push_back({a, b});
      for (char c : small) words.push_back({a, b, c});
    }
  for (char a : bothCases)
    for (char b : bothCases)
      if (capital.find(a) != Bytes::npos || capital.find(b) != Bytes::npos) words.push_back({a, b});

  // One text, the words divided by blanks, so that the check runs the table twice in all.
  Bytes text;
  for (const Bytes& word : words) text += word + ' ';
  const PairList pairs = Translit();
  const Bytes back = Apply(pairs, true, Apply(pairs, false, text));
  std::vector<Bytes> backWords;
  for (size_t start = 0, end; (end = back.find(' ', start)) != Bytes::npos; start = end + 1)
    backWords.push_back(back.substr(start, end - start));
  ASSERT_EQ(backWords.size(), words.size());
  for (size_t i = 0; i < words.size(); ++i) {
    const Bytes& word = words[i];
    if (hasHardOrSoftCapital(word))
      EXPECT_NE(backWords[i], word) << Utf8FromAnsi(word) << ": a capital Ъ or Ь comes back small";
    else if (named(word))
      EXPECT_TRUE(word.size() == 3 || backWords[i] != word) << Utf8FromAnsi(word) << " is named but comes back";
    else
      EXPECT_EQ(backWords[i], word) << Utf8FromAnsi(word) << " came back as " << Utf8FromAnsi(backWords[i]);
  }
}

}  // namespace
