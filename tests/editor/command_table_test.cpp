// The menu and key resources against the command table: every number in the menu bar and the
// key table has a row and every row is reachable, the item texts are the editor's own exactly,
// and the key table holds its 77 entries in order. The .rc files are read as the resource
// compiler reads them (quoted strings with "" and backslash escapes, ids from resource_ids.h).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "editor/commands/commands.h"

namespace fs = std::filesystem;

namespace {

// Reads the .rc scripts of the resources directory into one Resources object and compares it with
// the command table and with the expected lists written out below. Tokenize splits a script into
// words, strings and commas, Parser turns those into menu entries, accelerators and icons, and
// resource_ids.h supplies the numbers behind the names. LoadResources does this once and the tests
// share the result, so a parsing failure is reported in whichever test asks first. The tests check
// in both directions: a table row without a menu item or key fails, as does an item or key without
// a row.
const fs::path ResourceDir = fs::path(TAVO_SOURCE_DIR) / "resources";

// Binary mode keeps the bytes as they are, so UTF-8 menu texts compare equal to the literals here.
// A file that cannot be opened gives an empty string; for a script, the code-page check in
// LoadResources then fails.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---- The resource script, tokenised -------------------------------------------------------

struct Token {
  // String is kept apart from Word because a quoted "X" and a bare X mean different things in the
  // key table, and item text must be quoted.
  enum Kind { Word, String, Comma } kind;
  std::string text;  // a word as written, a string unescaped
};

// Unescapes a resource-script string body: "" is one quote; \t, \n, \a, \\ are known escapes.
// Anything else fails the test, so that a typing slip in an escape cannot pass unnoticed.
std::string Unescape(const std::string& body, const std::string& where) {
  // Expects a body as Tokenize collects it, with the outer quotes gone and inner quotes still
  // doubled. That is why one quote can skip the next character without looking at it.
  std::string out;
  for (size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (c == '"') {
      out += '"';
      ++i;  // the second quote of ""
    } else if (c == '\\' && i + 1 < body.size()) {
      char e = body[++i];
      if (e == 't')
        out += '\t';
      else if (e == 'n')
        out += '\n';
      else if (e == 'a')
        out += '\b';
      else if (e == '\\')
        out += '\\';
      else
        ADD_FAILURE() << where << ": unknown escape \\" << e << " in \"" << body << "\"";
    } else {
      out += c;
    }
  }
  return out;
}

// Splits a script without knowing its grammar. Comments, preprocessor lines and white space
// vanish; line breaks matter just for telling where a preprocessor line may start. An unterminated
// string fails the test and returns the tokens read so far.
std::vector<Token> Tokenize(const std::string& script, const std::string& name) {
  std::vector<Token> tokens;
  size_t i = 0;
  bool lineStart = true;
  while (i < script.size()) {
    char c = script[i];
    if (c == '\n') {
      lineStart = true;
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    // A # counts as a preprocessor mark just as the first visible character of a line. The line's
    // end is left in place, so the next round sets lineStart again.
    if (lineStart && c == '#') {  // preprocessor line
      while (i < script.size() && script[i] != '\n') ++i;
      continue;
    }
    lineStart = false;
    if (script.compare(i, 2, "//") == 0) {
      while (i < script.size() && script[i] != '\n') ++i;
      continue;
    }
    if (c == ',') {
      tokens.push_back({Token::Comma, ","});
      ++i;
      continue;
    }
    if (c == '"') {
      std::string body;
      ++i;
      for (;;) {
        if (i >= script.size()) {
          ADD_FAILURE() << name << ": unterminated string";
          return tokens;
        }
        // Tested before the single quote; in the other order the first half of "" would end the
        // string. The pair is stored doubled because Unescape does the reduction.
        if (script[i] == '"' && i + 1 < script.size() && script[i + 1] == '"') {
          body += "\"\"";
          i += 2;
        } else if (script[i] == '"') {
          ++i;
          break;
        } else if (script[i] == '\\' && i + 1 < script.size()) {
          body += script.substr(i, 2);
          i += 2;
        } else {
          body += script[i++];
        }
      }
      tokens.push_back({Token::String, Unescape(body, name)});
      continue;
    }
    // A word runs to white space, a comma or a quote, so "IDM_COPY," gives a word and a comma even
    // without a space between them.
    size_t start = i;
    while (i < script.size() && !std::isspace(static_cast<unsigned char>(script[i])) && script[i] != ',' &&
           script[i] != '"')
      ++i;
    tokens.push_back({Token::Word, script.substr(start, i - start)});
  }
  return tokens;
}

// Ids of resource_ids.h.
std::map<std::string, int> ReadIds() {
  // Maps each name to its number. A #define without a value, such as an include guard, fails the
  // third read and is skipped. Base 0 accepts both decimal and 0x values, and a value that does
  // not start with a number makes stoi throw.
  std::map<std::string, int> ids;
  std::istringstream in(ReadFile(ResourceDir / "resource_ids.h"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string define, name, value;
    if (words >> define >> name >> value && define == "#define") ids[name] = std::stoi(value, nullptr, 0);
  }
  return ids;
}

// The directory gives its entries in no fixed order. All scripts fill the same Resources, so the
// menu and the key table may be in any of them.
std::vector<fs::path> ResourceScripts() {
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(ResourceDir))
    if (entry.path().extension() == ".rc") scripts.push_back(entry.path());
  return scripts;
}

// ---- The menu ----------------------------------------------------------------------------

struct MenuEntry {
  // A popup holds its entries as children, so nested menus form a tree of any depth. The id stays
  // 0 for separators and popups.
  enum Kind { Item, Separator, Popup } kind = Item;
  int id = 0;  // items only
  std::string text;
  std::vector<std::string> flags;
  std::vector<MenuEntry> children;  // popups only
};

// Everything the scripts declare, gathered over all of them. menuBar is optional and
// haveAccelerators is a flag so that a second menu or key table can be noticed, and so that an
// absent one differs from an empty one.
struct Resources {
  std::map<std::string, int> ids;
  std::optional<std::vector<MenuEntry>> menuBar;  // the popups of the menu bar
  bool haveAccelerators = false;
  struct Accelerator {
    std::string key;  // a quoted key as "X", or a VK_ name
    std::set<std::string> flags;
    std::string command;  // an id name as written
  };
  std::vector<Accelerator> accelerators;
  std::vector<std::pair<std::string, std::string>> icons;  // id name, file
};

// Reads one script's tokens by recursive descent and adds what it finds to the shared Resources.
// out_ is a reference, so the Resources must outlive the parser, and its ids must be filled before
// Run, since Id looks names up there.
class Parser {
 public:
  Parser(std::vector<Token> tokens, std::string name, Resources& out)
      : tokens_(std::move(tokens)), name_(std::move(name)), out_(out) {}

  // Each resource begins with its id and type; the type decides how much follows. Every branch
  // must consume its resource exactly, or the next id would be read from the middle of it. An
  // unknown type has no known length, so reading stops there.
  void Run() {
    while (pos_ < tokens_.size()) {
      std::string id = Next().text;
      std::string type = Next().text;
      if (type == "MENU") {
        EXPECT_EQ(Id(id), 1) << "the menu bar is menu resource 1";
        EXPECT_FALSE(out_.menuBar) << "one menu bar";
        out_.menuBar = Block();
      } else if (type == "ACCELERATORS") {
        EXPECT_EQ(Id(id), 1) << "the key table is accelerator resource 1";
        EXPECT_FALSE(out_.haveAccelerators) << "one key table";
        out_.haveAccelerators = true;
        Accelerators();
      } else if (type == "ICON") {
        out_.icons.emplace_back(id, Next().text);
      } else if (type == "CURSOR") {
        Next();  // made at build time; the preview's tests look at them
      } else if (type == "RCDATA") {
        Next();  // the help, made at build time; the help tests look at it
      } else if (type == "DIALOG" || type == "DIALOGEX") {
        SkipBlock();  // each dialog template is checked by the tests of its dialog
      } else {
        ADD_FAILURE() << name_ << ": resource type " << type << " is not read by this test";
        return;
      }
    }
  }

 private:
  // Takes one token and moves on. Past the end it fails the test and returns a static token, so
  // the reference stays valid and callers need no check of their own.
  const Token& Next() {
    static const Token end{Token::Word, "<end>"};
    if (pos_ >= tokens_.size()) {
      ADD_FAILURE() << name_ << ": unexpected end";
      return end;
    }
    return tokens_[pos_++];
  }
  // Looks at the next token without taking it. Without a text, any token of that kind matches; at
  // the end of the input nothing does.
  bool Peek(Token::Kind kind, const char* text = nullptr) const {
    return pos_ < tokens_.size() && tokens_[pos_].kind == kind && (!text || tokens_[pos_].text == text);
  }
  void Expect(const char* text) { EXPECT_EQ(Next().text, text) << name_; }
  // A word starting with a digit is the number itself, anything else a name from resource_ids.h.
  // An unknown name fails the test and gives -1, which lets parsing go on and report further
  // slips.
  int Id(const std::string& word) {
    if (std::isdigit(static_cast<unsigned char>(word[0]))) return std::stoi(word, nullptr, 0);
    auto found = out_.ids.find(word);
    EXPECT_NE(found, out_.ids.end()) << name_ << ": " << word << " is not in resource_ids.h";
    return found == out_.ids.end() ? -1 : found->second;
  }

  // Up to and including the END that closes the next BEGIN.
  void SkipBlock() {
    while (pos_ < tokens_.size() && !Peek(Token::Word, "BEGIN")) ++pos_;
    // Counts nested BEGIN and END pairs; the block is over when the count returns to 0.
    int depth = 0;
    while (pos_ < tokens_.size()) {
      const std::string& word = Next().text;
      if (word == "BEGIN") ++depth;
      if (word == "END" && --depth == 0) return;
    }
    ADD_FAILURE() << name_ << ": unterminated block";
  }

  // Reads one BEGIN ... END list and calls itself for each POPUP, so a submenu ends up in its
  // parent's children. The second loop condition ends the reading when the tokens run out before
  // END; Expect then reports it.
  std::vector<MenuEntry> Block() {
    std::vector<MenuEntry> entries;
    Expect("BEGIN");
    while (!Peek(Token::Word, "END") && pos_ < tokens_.size()) {
      std::string keyword = Next().text;
      MenuEntry entry;
      if (keyword == "POPUP") {
        entry.kind = MenuEntry::Popup;
        entry.text = Next().text;
        entry.children = Block();
      } else if (keyword == "MENUITEM" && Peek(Token::Word, "SEPARATOR")) {
        Next();
        entry.kind = MenuEntry::Separator;
      } else if (keyword == "MENUITEM") {
        EXPECT_TRUE(Peek(Token::String)) << name_ << ": item text";
        entry.text = Next().text;
        Expect(",");
        entry.id = Id(Next().text);
        // Each further comma brings one flag, such as the MENUBARBREAK that starts a new column.
        while (Peek(Token::Comma)) {
          Next();
          entry.flags.push_back(Next().text);
        }
      } else {
        ADD_FAILURE() << name_ << ": unexpected " << keyword << " in the menu";
        return entries;
      }
      entries.push_back(entry);
    }
    Expect("END");
    return entries;
  }

  // Each entry is key, command, then flags. The entries keep their script order, because the first
  // match wins and the tests compare by position; the flags go into a set, because their order
  // means nothing.
  void Accelerators() {
    Expect("BEGIN");
    while (!Peek(Token::Word, "END") && pos_ < tokens_.size()) {
      Resources::Accelerator accelerator;
      const Token& key = Next();
      // The quotes are put back around a quoted key, so that a character key "X" cannot be
      // confused with a virtual-key name.
      accelerator.key = key.kind == Token::String ? "\"" + key.text + "\"" : key.text;
      Expect(",");
      accelerator.command = Next().text;
      while (Peek(Token::Comma)) {
        Next();
        accelerator.flags.insert(Next().text);
      }
      out_.accelerators.push_back(accelerator);
    }
    Expect("END");
  }

  std::vector<Token> tokens_;
  std::string name_;
  Resources& out_;
  size_t pos_ = 0;
};

// The static local is filled on the first call and stays for the whole run, so pointers into its
// menu tree remain valid. The ids are read before the first script because the parser resolves
// names as it goes.
const Resources& LoadResources() {
  static const Resources resources = [] {
    Resources r;
    r.ids = ReadIds();
    for (const fs::path& script : ResourceScripts()) {
      std::string text = ReadFile(script);
      EXPECT_NE(text.find("#pragma code_page(65001)"), std::string::npos) << script << " is read as UTF-8";
      Parser(Tokenize(text, script.filename().string()), script.filename().string(), r).Run();
    }
    return r;
  }();
  return resources;
}

// Items of the menu bar by command number, with the bar position of the popup that holds them.
struct PlacedItem {
  const MenuEntry* entry;
  int popup;
};
// Flattens the menu tree. A multimap keeps a number that occurs twice, so that a test can notice
// it. Callers must first assert that menuBar is present, as it is dereferenced here without a
// check.
std::multimap<int, PlacedItem> MenuItems() {
  std::multimap<int, PlacedItem> items;
  const auto& bar = *LoadResources().menuBar;
  // The lambda receives itself as its first argument in order to recurse. The bar position is
  // passed down unchanged: item 47 inside the colour submenu is recorded under popup 6, the font
  // popup, not under the submenu.
  auto walk = [&](auto&& self, const std::vector<MenuEntry>& entries, int popup) -> void {
    for (const MenuEntry& e : entries) {
      if (e.kind == MenuEntry::Item) items.insert({e.id, {&e, popup}});
      if (e.kind == MenuEntry::Popup) self(self, e.children, popup);
    }
  };
  for (size_t i = 0; i < bar.size(); ++i) walk(walk, bar[i].children, int(i));
  return items;
}

// Command numbers that the key table binds (window commands left out).
std::set<int> KeyCommands() {
  std::set<int> numbers;
  for (const auto& a : LoadResources().accelerators) {
    // SC_CLOSE and its like are platform names without an entry in resource_ids.h; the failed
    // lookup is what leaves them out.
    auto found = LoadResources().ids.find(a.command);
    if (found != LoadResources().ids.end()) numbers.insert(found->second);
  }
  return numbers;
}

// Walks the table from begin to end pointer. Being a set, it hides a repeated number; the lookup
// test notices one, since it compares row addresses.
std::set<int> TableNumbers() {
  std::set<int> numbers;
  for (const CommandRow* row = CommandTableBegin(); row != CommandTableEnd(); ++row) numbers.insert(row->Number);
  return numbers;
}

TEST(ResourceScripts, ParseIntoOneMenuAndOneKeyTable) {
  const Resources& r = LoadResources();
  ASSERT_TRUE(r.menuBar.has_value());
  EXPECT_TRUE(r.haveAccelerators);
  EXPECT_FALSE(r.accelerators.empty());
}

// ---- Menu bar against the table ----------------------------------------------------------

TEST(CommandTable, EveryMenuAndKeyNumberHasARowAndBack) {
  ASSERT_TRUE(LoadResources().menuBar);
  std::set<int> table = TableNumbers();
  std::set<int> reachable;
  for (const auto& [number, item] : MenuItems()) {
    EXPECT_TRUE(table.count(number)) << "menu item " << number << " has no row";
    // Menu and key numbers are collected together, since a row needs just one of the two ways to
    // be reached.
    reachable.insert(number);
  }
  for (int number : KeyCommands()) {
    EXPECT_TRUE(table.count(number)) << "key command " << number << " has no row";
    reachable.insert(number);
  }
  // Numbers that only other commands or later features send.
  const std::set<int> neitherMenuNorKey = {101, 102, 574};
  for (int number : table) {
    // For these numbers the check is reversed: giving one of them an item or a key also fails, so
    // this list has to be changed along with the resources.
    if (neitherMenuNorKey.count(number)) {
      EXPECT_FALSE(reachable.count(number)) << number << " should have neither item nor key";
    } else {
      EXPECT_TRUE(reachable.count(number)) << "row " << number << " has neither a menu item nor a key";
    }
  }
}

TEST(CommandTable, EachRowNamesThePopupThatHoldsItsItem) {
  ASSERT_TRUE(LoadResources().menuBar);
  auto items = MenuItems();
  for (const CommandRow* row = CommandTableBegin(); row != CommandTableEnd(); ++row) {
    // An empty range means the command has no menu item, as with number 100, which has just the
    // key Alt+W; its row must then say -1.
    auto [first, last] = items.equal_range(row->Number);
    if (first == last) {
      EXPECT_EQ(row->Popup, -1) << "row " << row->Number << " has no menu item";
      continue;
    }
    EXPECT_EQ(std::distance(first, last), 1) << "command " << row->Number << " appears in the menu more than once";
    EXPECT_EQ(row->Popup, first->second.popup) << "row " << row->Number;
  }
}

TEST(CommandTable, LookupAndRun) {
  // The very same row must come back, not just one with an equal number, so a second row with a
  // number already used would fail.
  for (const CommandRow* row = CommandTableBegin(); row != CommandTableEnd(); ++row)
    EXPECT_EQ(FindCommand(row->Number), row);
  // Many of these lie right beside used numbers, for example 519 after 518 and 550 before 551, so
  // a lookup that stops one row off would show. 0xF060 is the platform's SC_CLOSE, a window
  // command and no row of this table.
  for (uint16_t unknown : {0, 5, 54, 99, 103, 208, 500, 519, 550, 556, 560, 566, 575, 606, 728, 910, 0xF060})
    EXPECT_EQ(FindCommand(unknown), nullptr) << unknown;
  // A number without a row, or whose operation is not there yet, does nothing.
  EXPECT_FALSE(RunCommand(5));
  EXPECT_FALSE(RunCommand(0xF060));
  // A row whose operation is not there yet, while there is one.
  for (const CommandRow* row = CommandTableBegin(); row != CommandTableEnd(); ++row) {
    // Rows with an operation are passed over and not run here. The first row without one is
    // enough; if each row has one, the loop checks nothing.
    if (row->Operation) continue;
    EXPECT_FALSE(RunCommand(row->Number)) << row->Number;
    break;
  }
}

TEST(CommandTable, OnlyTheRuledCommandsCarryARule) {
  // A row that is not listed here must carry Always, so adding a rule to a row fails until it is
  // listed.
  const std::map<int, EnableRule> ruled = {{1, EnableRule::SelectionNotEmpty}, {2, EnableRule::SelectionNotEmpty},
                                           {6, EnableRule::SelectionNotEmpty}, {3, EnableRule::ClipboardHasText},
                                           {4, EnableRule::UndoAvailable},     {9, EnableRule::Modified}};
  for (const CommandRow* row = CommandTableBegin(); row != CommandTableEnd(); ++row) {
    auto found = ruled.find(row->Number);
    EXPECT_EQ(row->Enable, found == ruled.end() ? EnableRule::Always : found->second) << row->Number;
  }
  // Compared as sets, so the order of RuledCommands is free, but its numbers must be those of the
  // map above.
  EXPECT_EQ(std::set<int>(std::begin(RuledCommands), std::end(RuledCommands)), (std::set<int>{1, 2, 3, 4, 6, 9}));
}

// ---- Menu texts ----------------------------------------------------------------------------

// The item texts, spaces, tabs and typing errors included.
const std::map<int, std::string> ExpectedTexts = {
    {7, "&Новый"},
    {8, "&Открыть"},
    {38, "&Вставить ..."},
    {9, "&Сохранить\tCtrl+S или F2"},
    {26, "Сохранить &Как ..."},
    {729, "Сохранить с .&bak\tF12"},
    {900, "-"},
    {901, "-"},
    {902, "-"},
    {903, "-"},
    {904, "-"},
    {905, "-"},
    {906, "-"},
    {907, "-"},
    {908, "-"},
    {909, "-"},
    {44, "В&ыход\tF10,Esc"},
    {4, "&Отмена   \t Ctrl+Z"},
    {1, "&Вырезать  \t Ctrl+X"},
    {2, "&Копировать  \t Ctrl+C"},
    {3, "В&ставить  \t Ctrl+V"},
    {6, "У&далить  \t Del"},
    {48, "Выделить &все\tCtrl+A"},
    {25, "&Перенос слов\tCtrl+W"},
    {572, "&Запустить блок\tF8"},
    {571, "Запустить &Ассоциацию\tF9"},
    {573, "Скриптовое &Изменение блока\tF11"},
    {570, "В&ычислить \tAlt+="},
    {551, "Копировать в буфер 1\tCtrl+Alt+1"},
    {552, "Копировать в буфер 2\tCtrl+Alt+2"},
    {553, "Копировать в буфер 3\tCtrl+Alt+3"},
    {554, "Копировать в буфер 4\tCtrl+Alt+4"},
    {555, "Копировать в буфер 5\tCtrl+Alt+5"},
    {561, "Вставить из буфера 1\tCtlr+1"},
    {562, "Вставить из буфера 2\tCtlr+2"},
    {563, "Вставить из буфера 3\tCtlr+3"},
    {564, "Вставить из буфера 4\tCtlr+4"},
    {565, "Вставить из буфера 5\tCtlr+5"},
    {19, "по &ширине"},
    {20, "по &центру"},
    {21, "по &левой границе"},
    {22, "по &правой границе"},
    {11, "&Символы"},
    {39, "&Дата и Время"},
    {37, "&Опции ..."},
    {45, "Панель &Инструментов ..."},
    {43, "Побайтное &Редактирование"},
    {24, "Параметры с&траницы"},
    {23, "Н&умеровать с&траницы  ?"},
    {10, "Пред&просмотр"},
    {15, "&Печать"},
    {13, "&Найти \t\t Ctrl+F,F7"},
    {14, "&Заменить \t Ctrl+H,Ctrl+F7"},
    {28, "&Найти опять \t F3"},
    {17, "&OEM (866,ДОС)  \t Ctrl+F2"},
    {18, "&KOI8R (Линукс)  \t Alt+F2"},
    {16, "&ANSI(1251, Windows)  \t Ctrl+Alt+F2"},
    {501, "--> &ПРОПИСНЫМИ \t Alt+1,Ctrl+Up"},
    {502, "--> &строчными \t Alt+2,Ctrl+Down"},
    {503, "--> и&ЗМЕНИТЬ РЕГИСТР\tAlt+3"},
    {509, "--> К&ак В Заголовках"},
    {32, "-> Фидо (H,p)"},
    {34, "&RTF -> ANSI"},
    {35, "\"=D8=e0\\'\""},
    {36, "&Разрыв строки"},
    {33, "Пользовательская..."},
    {27, "Другое ..."},
    {512, "Удалить теги HTML"},
    {513, "-.-, оставить ссылки"},
    {518, "-.-, видимый текст"},
    {610, "Файл: &байты кодировки"},
    {611, "Файл: &UTF-8"},
    {612, "Файл: UTF-8 с &меткой (BOM)"},
    {29, "-> ANSI"},
    {31, "-> KOI8"},
    {30, "-> OEM"},
    {508, "KOI8-->ANS&I\tAlt+8"},
    {504, "Английский-->&Русский\tCtrl+["},
    {505, "Русский-->&Английский\tCtrl+]"},
    {507, "Английский->&Украинский\tCtrl+'"},
    {514, "Русский<->Украинский\tAlt+U"},
    {515, "Украинское i -> Английское i"},
    {506, "Русский<-->&Английский"},
    {516, "В &транслит\tAlt+T"},
    {517, "Из т&ранслита\tCtrl+T"},
    {510, "&Мульти-замена\tAlt+M"},
    {511, "&Обратная мульти-замена\tCtrl+M"},
    {41, "&OEM ..."},
    {42, "&KOI8 ..."},
    {40, "&ANSI ..."},
    {47, "&Текст"},
    {46, "&Фон"},
    {52, "<&HTML>"},
    {50, "&Размер\t-"},
    {49, "Р&азмер\t+"},
    {53, "&HTML :(обновить)"},
    {12, "&Справка"},
    {51, "О &программе Tavo 2.96 UMO"},
};

TEST(MenuBar, ItemTextsAreExactlyTheEditorsOwn) {
  ASSERT_TRUE(LoadResources().menuBar);
  auto items = MenuItems();
  // Together with finding each number below, the equal count rules out both an extra item and a
  // number used twice.
  EXPECT_EQ(items.size(), ExpectedTexts.size());
  for (const auto& [number, text] : ExpectedTexts) {
    auto found = items.find(number);
    if (found == items.end()) {
      ADD_FAILURE() << "no menu item " << number;
      continue;
    }
    EXPECT_EQ(found->second.entry->text, text) << "item " << number;
  }
  // The one text with quotes and a backslash, character by character: ten characters.
  auto decode = items.find(35);
  ASSERT_NE(decode, items.end());
  // The script writes the quotes doubled and the backslash escaped; a slip in either the script or
  // the unescaping would change this length.
  EXPECT_EQ(decode->second.entry->text.size(), 10u);
  EXPECT_EQ(decode->second.entry->text.front(), '"');
  EXPECT_EQ(decode->second.entry->text[7], '\\');
}

// Bar order, and the order of the entries in each popup: numbers, 0 for a separator, and
// -1 for the nested "&Цвет" popup.
TEST(MenuBar, PopupsAndTheirOrder) {
  ASSERT_TRUE(LoadResources().menuBar);
  const auto& bar = *LoadResources().menuBar;
  const std::vector<std::string> names = {"&Файл",  "&Правка",    "В&ыравнивание", "&Другое",
                                          "&Поиск", "Ко&дировки", "&Шрифт",        "&?"};
  const std::vector<std::vector<int>> order = {
      {7, 8, 38, 9, 26, 729, 0, 900, 901, 902, 903, 904, 905, 906, 907, 908, 909, 0, 44},
      {4, 0, 1, 2, 3, 6, 0, 48, 25, 0, 572, 571, 573, 570, 551, 552, 553, 554, 555, 0, 561, 562, 563, 564, 565},
      {19, 20, 21, 22},
      {11, 39, 0, 37, 45, 0, 43, 0, 24, 23, 10, 15},
      {13, 14, 28},
      {17,  18,  16,  0,  501, 502, 503, 509, 0,   32,  34,  35,  36,  33,  27, 0,   512, 513, 518, 0,
       610, 611, 612, 29, 31,  30,  508, 0,   504, 505, 507, 514, 515, 506, 0,  516, 517, 510, 511},
      {41, 42, 40, -1, 0, 50, 49, 0, 53},
      {12, 51},
  };
  // Asserted because the loop uses the same index for the bar, the names and the order.
  ASSERT_EQ(bar.size(), names.size());
  for (size_t p = 0; p < bar.size(); ++p) {
    EXPECT_EQ(bar[p].kind, MenuEntry::Popup);
    EXPECT_EQ(bar[p].text, names[p]) << "popup " << p;
    std::vector<int> seen;
    for (const MenuEntry& e : bar[p].children)
      seen.push_back(e.kind == MenuEntry::Item ? e.id : e.kind == MenuEntry::Separator ? 0 : -1);
    EXPECT_EQ(seen, order[p]) << "popup " << p << " " << names[p];
  }
  // The colour submenu of the font popup.
  const MenuEntry& colour = bar[6].children[3];
  ASSERT_EQ(colour.kind, MenuEntry::Popup);
  EXPECT_EQ(colour.text, "&Цвет");
  std::vector<int> colourItems;
  for (const MenuEntry& e : colour.children) colourItems.push_back(e.id);
  EXPECT_EQ(colourItems, (std::vector<int>{47, 46, 52}));
}

TEST(MenuBar, ColumnBreaksWithABarAtTheBuffersAndTheWholeTextConversions) {
  ASSERT_TRUE(LoadResources().menuBar);
  // Collects the items that open a new column. Any other flag, such as a greyed or checked state,
  // fails here.
  std::set<int> breaks;
  for (const auto& [number, item] : MenuItems()) {
    for (const std::string& flag : item.entry->flags) {
      EXPECT_EQ(flag, "MENUBARBREAK") << "item " << number;
      breaks.insert(number);
    }
  }
  EXPECT_EQ(breaks, (std::set<int>{551, 29}));
}

// ---- Key table ---------------------------------------------------------------------------

// Resource-script key of a key name: letters and digits are quoted capitals (VIRTKEY "a" would
// be VK_NUMPAD1), the rest virtual-key names.
std::string ScriptKey(const std::string& name) {
  static const std::map<std::string, std::string> named = {{"Delete", "VK_DELETE"},
                                                           {"Insert", "VK_INSERT"},
                                                           {"Backspace", "VK_BACK"},
                                                           {"Up", "VK_UP"},
                                                           {"Down", "VK_DOWN"},
                                                           {"Left", "VK_LEFT"},
                                                           {"Right", "VK_RIGHT"},
                                                           {"=", "VK_OEM_PLUS"},
                                                           {"[", "VK_OEM_4"},
                                                           {"]", "VK_OEM_6"},
                                                           {"'", "VK_OEM_7"},
                                                           {"Numpad-plus", "VK_ADD"},
                                                           {"Numpad-minus", "VK_SUBTRACT"},
                                                           {"Scroll Lock", "VK_SCROLL"},
                                                           {"Esc", "VK_ESCAPE"}};
  auto found = named.find(name);
  if (found != named.end()) return found->second;
  // Tested before the function keys: the letter F alone is the quoted key "F", while F2 is longer
  // and becomes VK_F2.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) return "\"" + name + "\"";
  if (name.size() >= 2 && name[0] == 'F') return "VK_" + name;
  ADD_FAILURE() << "unknown key name " << name;
  return name;
}

// An entry sends either a command number or, when window is set, a window command compared by its
// name.
struct ExpectedKey {
  const char* keys;  // modifiers joined with '+', then the key
  int command;       // 0: the window command in `window`
  const char* window = nullptr;
};

// The 77 entries in table order.
const std::vector<ExpectedKey> ExpectedKeys = {
    {"Ctrl+X", 1},
    {"Shift+Delete", 1},
    {"Ctrl+C", 2},
    {"Ctrl+Insert", 2},
    {"Ctrl+V", 3},
    {"Shift+Insert", 3},
    {"Ctrl+Z", 4},
    {"Alt+Backspace", 4},
    {"Ctrl+O", 8},
    {"Ctrl+S", 9},
    {"F2", 9},
    {"F12", 729},
    {"Ctrl+W", 25},
    {"Alt+=", 570},
    {"F9", 571},
    {"F8", 572},
    {"F11", 573},
    {"Ctrl+Alt+1", 551},
    {"Ctrl+Alt+2", 552},
    {"Ctrl+Alt+3", 553},
    {"Ctrl+Alt+4", 554},
    {"Ctrl+Alt+5", 555},
    {"Ctrl+1", 561},
    {"Ctrl+2", 562},
    {"Ctrl+3", 563},
    {"Ctrl+4", 564},
    {"Ctrl+5", 565},
    {"Ctrl+Alt+6", 561},
    {"F1", 12},
    {"Ctrl+F", 13},
    {"F7", 13},
    {"Ctrl+H", 14},
    {"Ctrl+F7", 14},
    {"F3", 28},
    {"Ctrl+H", 53},
    {"Ctrl+Numpad-plus", 49},
    {"Ctrl+Alt+=", 49},
    {"Ctrl+Numpad-minus", 50},
    {"Ctrl+Numpad-plus", 50},
    {"Shift+F2", 16},
    {"Ctrl+F2", 17},
    {"Alt+F2", 18},
    {"Alt+W", 100},
    {"Ctrl+J", 19},
    {"Alt+C", 20},
    {"Ctrl+L", 21},
    {"Ctrl+R", 22},
    {"Alt+1", 501},
    {"Alt+Up", 501},
    {"Alt+2", 502},
    {"Alt+Down", 502},
    {"Alt+3", 503},
    {"Ctrl+[", 504},
    {"Ctrl+]", 505},
    {"Alt+]", 506},
    {"Ctrl+'", 507},
    {"Alt+8", 508},
    {"Alt+M", 510},
    {"Ctrl+M", 511},
    {"Alt+T", 516},
    {"Ctrl+T", 517},
    {"Alt+U", 514},
    {"Alt+[", 603},
    {"Alt+'", 604},
    {"Scroll Lock", 605},
    {"Ctrl+Alt+Down", 200},
    {"Ctrl+Alt+Up", 201},
    {"Ctrl+Alt+Left", 202},
    {"Ctrl+Alt+Right", 203},
    {"Shift+Ctrl+Alt+Down", 204},
    {"Shift+Ctrl+Alt+Up", 205},
    {"Shift+Ctrl+Alt+Left", 206},
    {"Shift+Ctrl+Alt+Right", 207},
    {"F4", 0, "SC_MAXIMIZE"},
    {"F5", 0, "SC_RESTORE"},
    {"Esc", 0, "SC_CLOSE"},
    {"F10", 0, "SC_CLOSE"},
};

// A key name as the script's key and modifier flags ("Ctrl+Alt+=" is Ctrl, Alt and "=").
std::pair<std::string, std::set<std::string>> ScriptKeyAndFlags(const std::string& keys) {
  std::set<std::string> flags = {"VIRTKEY"};
  std::string rest = keys;
  // Each prefix is tried once, in this order, so a key must be written Shift, Ctrl, Alt.
  // "Shift+Ctrl+Alt+Down" loses all three and leaves "Down"; "Alt+Ctrl+X" would leave "Ctrl+X",
  // which is no key name.
  for (auto [prefix, flag] : {std::pair{"Shift+", "SHIFT"}, {"Ctrl+", "CONTROL"}, {"Alt+", "ALT"}}) {
    std::string p = prefix;
    // The text must be longer than the prefix, so that something remains to be the key.
    if (rest.size() > p.size() && rest.compare(0, p.size(), p) == 0) {
      flags.insert(flag);
      rest = rest.substr(p.size());
    }
  }
  return {ScriptKey(rest), flags};
}

TEST(KeyTable, SeventySevenEntriesInOrder) {
  const Resources& r = LoadResources();
  // Both sizes are asserted before the loop: the first guards the list above against a lost or
  // added line, the second keeps the index within the parsed entries.
  ASSERT_EQ(ExpectedKeys.size(), 77u);
  ASSERT_EQ(r.accelerators.size(), ExpectedKeys.size());
  for (size_t i = 0; i < ExpectedKeys.size(); ++i) {
    const ExpectedKey& want = ExpectedKeys[i];
    const auto& got = r.accelerators[i];
    auto [key, flags] = ScriptKeyAndFlags(want.keys);
    EXPECT_EQ(got.key, key) << "entry " << i << " " << want.keys;
    EXPECT_EQ(got.flags, flags) << "entry " << i << " " << want.keys;
    // A window command is compared as written, since it has no number in resource_ids.h; other
    // commands are compared by number through their name.
    if (want.window) {
      EXPECT_EQ(got.command, want.window) << "entry " << i << " " << want.keys;
    } else {
      auto id = r.ids.find(got.command);
      ASSERT_NE(id, r.ids.end()) << got.command;
      EXPECT_EQ(id->second, want.command) << "entry " << i << " " << want.keys;
    }
  }
}

// The first entry that matches a key wins: two entries are shadowed by earlier ones.
TEST(KeyTable, ShadowedEntriesComeAfterTheirWinners) {
  const Resources& r = LoadResources();
  std::map<std::pair<std::string, std::set<std::string>>, std::string> winner;
  std::vector<std::string> shadowed;
  for (const auto& a : r.accelerators) {
    // insert leaves an existing entry alone, so the map keeps the first command for a key with its
    // flags, and a later one is listed as shadowed. Ctrl+H goes to 14 first, so its second entry,
    // for 53, is listed.
    auto [it, first] = winner.insert({{a.key, a.flags}, a.command});
    if (!first) shadowed.push_back(a.command + " shadowed by " + it->second);
  }
  EXPECT_EQ(shadowed, (std::vector<std::string>{"IDM_HIGHLIGHT_HTML shadowed by IDM_REPLACE",
                                                "IDM_FONT_SMALLER shadowed by IDM_FONT_LARGER"}));
  // Ties the names in the message to their numbers, so renaming an id cannot quietly change which
  // commands are meant.
  EXPECT_EQ(r.ids.at("IDM_HIGHLIGHT_HTML"), 53);
  EXPECT_EQ(r.ids.at("IDM_REPLACE"), 14);
  EXPECT_EQ(r.ids.at("IDM_FONT_SMALLER"), 50);
  EXPECT_EQ(r.ids.at("IDM_FONT_LARGER"), 49);
}

// ---- Ids and icons -----------------------------------------------------------------------

// Sizes of the images in an .ico file (0 in the directory stands for 256).
std::set<int> IconSizes(const fs::path& file) {
  std::string data = ReadFile(file);
  std::set<int> sizes;
  // Two bytes, low one first, as the .ico header stores its numbers.
  auto u16 = [&](size_t at) { return int(uint8_t(data[at])) | int(uint8_t(data[at + 1])) << 8; };
  if (data.size() < 6 || u16(0) != 0 || u16(2) != 1) return sizes;
  int count = u16(4);
  // The directory follows a 6-byte header in entries of 16 bytes, width and height first. The
  // second condition stops at the end of the data when the count promises more entries than the
  // file has.
  for (int i = 0; i < count && 6 + 16 * size_t(i) + 16 <= data.size(); ++i) {
    int w = uint8_t(data[6 + 16 * size_t(i)]), h = uint8_t(data[7 + 16 * size_t(i)]);
    if (w == h) sizes.insert(w ? w : 256);
  }
  return sizes;
}

TEST(Resources, IdsAndIcons) {
  const Resources& r = LoadResources();
  // The menu and the key table can both be number 1, because the platform numbers resources
  // separately for each type.
  EXPECT_EQ(r.ids.at("IDR_MAINMENU"), 1);
  EXPECT_EQ(r.ids.at("IDR_ACCELERATORS"), 1);
  // Every IDM_ id is a row of the command table, and every row has its IDM_ name.
  std::set<int> idm;
  // The prefix test looks at position 0 alone, so resource names such as IDR_MAINMENU are left
  // out. Two names with one number would vanish in the set, hence the check on insert.
  for (const auto& [name, value] : r.ids)
    if (name.rfind("IDM_", 0) == 0) {
      EXPECT_TRUE(idm.insert(value).second) << name << " repeats " << value;
    }
  EXPECT_EQ(idm, TableNumbers());

  std::map<int, std::set<int>> sizes;
  // The icons are keyed by their number, so two icons sharing one would leave fewer than the three
  // entries asserted below.
  for (const auto& [id, file] : r.icons) {
    ASSERT_TRUE(r.ids.count(id)) << id;
    fs::path path = ResourceDir / file;
    ASSERT_TRUE(fs::exists(path)) << path;
    sizes[r.ids.at(id)] = IconSizes(path);
  }
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_TRUE(sizes[1].count(16) && sizes[1].count(32)) << "program icon: large and small";
  EXPECT_TRUE(sizes[2].count(16)) << "text-file icon";
  EXPECT_TRUE(sizes[3].count(16)) << "HTML-file icon";
}

}  // namespace
