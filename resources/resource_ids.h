// Resource and command ids of the editor. Shared by the .rc files and the C++ code, so it holds
// nothing but #define lines of plain numbers (the resource compiler reads it too).
#pragma once

// Resources.
#define IDR_MAINMENU 1      // the menu bar, attached to the window class
#define IDR_ACCELERATORS 1  // the key table, scanned in order: the first matching entry wins
#define IDI_TAVO2 1         // program icon: the window's large icon and the About box
#define IDI_TEXTFILE 2      // 16x16: the window's small icon and recent .txt files in the menu
#define IDI_HTMLFILE 3      // 16x16: recent .htm and .html files in the menu
#define IDR_HELP_RTF 10       // the help as rich text, made from docs/help/help.md at build time
#define IDR_HELP_SECTIONS 11  // its section headings, Windows-1251, one a line

// Commands: menu items, keys and toolbar buttons all arrive as these numbers.
// File.
#define IDM_NEW 7
#define IDM_OPEN 8
#define IDM_INSERT_FILE 38
#define IDM_SAVE 9
#define IDM_SAVE_AS 26
#define IDM_SAVE_BACKUP 729
#define IDM_RECENT_FILE0 900  // ten items, 900 to 909
#define IDM_RECENT_FILE1 901
#define IDM_RECENT_FILE2 902
#define IDM_RECENT_FILE3 903
#define IDM_RECENT_FILE4 904
#define IDM_RECENT_FILE5 905
#define IDM_RECENT_FILE6 906
#define IDM_RECENT_FILE7 907
#define IDM_RECENT_FILE8 908
#define IDM_RECENT_FILE9 909
#define IDM_EXIT 44

// Edit.
#define IDM_CUT 1
#define IDM_COPY 2
#define IDM_PASTE 3
#define IDM_UNDO 4
#define IDM_DELETE 6
#define IDM_SELECT_ALL 48
#define IDM_WORD_WRAP 25
#define IDM_RUN_BLOCK 572
#define IDM_RUN_ASSOCIATION 571
#define IDM_SCRIPT_CHANGE 573
#define IDM_SCRIPT_CHANGE_AGAIN 574  // the same operation as 573, without item or key
#define IDM_EVALUATE 570
#define IDM_COPY_TO_BUFFER1 551  // private buffers 1 to 5
#define IDM_COPY_TO_BUFFER2 552
#define IDM_COPY_TO_BUFFER3 553
#define IDM_COPY_TO_BUFFER4 554
#define IDM_COPY_TO_BUFFER5 555
#define IDM_PASTE_BUFFER1 561
#define IDM_PASTE_BUFFER2 562
#define IDM_PASTE_BUFFER3 563
#define IDM_PASTE_BUFFER4 564
#define IDM_PASTE_BUFFER5 565

// Paragraph alignment.
#define IDM_ALIGN_JUSTIFY 19
#define IDM_ALIGN_CENTER 20
#define IDM_ALIGN_LEFT 21
#define IDM_ALIGN_RIGHT 22

// Other: tools and printing.
#define IDM_CHARACTER_MAP 11
#define IDM_DATE_TIME 39
#define IDM_OPTIONS 37
#define IDM_CUSTOMIZE_TOOLBAR 45
#define IDM_BYTE_EDITOR 43
#define IDM_PAGE_SETUP 24
#define IDM_PAGE_NUMBERING 23
#define IDM_PREVIEW 10
#define IDM_PRINT 15

// Search.
#define IDM_FIND 13
#define IDM_REPLACE 14
#define IDM_FIND_AGAIN 28

// Code pages and conversions.
#define IDM_MODE_ANSI 16  // the document's code page: CodePageMode = command - 16
#define IDM_MODE_OEM 17
#define IDM_MODE_KOI8 18
#define IDM_TWO_KEY_ANSI 100  // two-key code-page command, k = command - 100
#define IDM_TWO_KEY_OEM 101
#define IDM_TWO_KEY_KOI8 102
#define IDM_CONVERT_DIALOG 27
#define IDM_CONVERT_TO_ANSI 29
#define IDM_CONVERT_TO_OEM 30
#define IDM_CONVERT_TO_KOI8 31
#define IDM_CONVERT_FOR_MAIL 32
#define IDM_USER_TRANSLIT 33
#define IDM_RTF_TO_ANSI 34
#define IDM_DECODE_ESCAPES 35
#define IDM_LONE_CR_TO_BREAKS 36
#define IDM_UPPER_CASE 501  // 501 to 517: selection conversions, code = command - 500
#define IDM_LOWER_CASE 502
#define IDM_INVERT_CASE 503
#define IDM_ENGLISH_TO_RUSSIAN 504
#define IDM_RUSSIAN_TO_ENGLISH 505
#define IDM_SWAP_RUSSIAN_ENGLISH 506
#define IDM_ENGLISH_TO_UKRAINIAN 507
#define IDM_KOI8_TO_ANSI 508
#define IDM_TITLE_CASE 509
#define IDM_MULTI_REPLACE 510
#define IDM_REVERSE_MULTI_REPLACE 511
#define IDM_STRIP_HTML_TAGS 512
#define IDM_STRIP_HTML_KEEP_LINKS 513
#define IDM_SWAP_RUSSIAN_UKRAINIAN 514
#define IDM_UKRAINIAN_I_TO_ENGLISH 515
#define IDM_TO_TRANSLIT 516
#define IDM_FROM_TRANSLIT 517
#define IDM_STRIP_HTML_TEXT 518  // the text a reader of the page sees
#define IDM_FILE_FORM_CODE_PAGE 610  // the document's file form: the page's bytes, UTF-8, UTF-8 with its mark
#define IDM_FILE_FORM_UTF8 611
#define IDM_FILE_FORM_UTF8_MARK 612

// Fonts and colours.
#define IDM_FONT_ANSI 40  // code page = command - 40
#define IDM_FONT_OEM 41
#define IDM_FONT_KOI8 42
#define IDM_TEXT_COLOR 47
#define IDM_BACKGROUND_COLOR 46
#define IDM_HTML_COLOR 52
#define IDM_FONT_SMALLER 50
#define IDM_FONT_LARGER 49
#define IDM_HIGHLIGHT_HTML 53

// Help.
#define IDM_HELP 12
#define IDM_ABOUT 51

// Keys only.
#define IDM_TOGGLE_RUSSIAN_LAYOUT 603
#define IDM_TOGGLE_UKRAINIAN_LAYOUT 604
#define IDM_INSERT_STANDARD_INPUT 605
#define IDM_CONSUMED_CTRL_ALT_DOWN 200  // 200 to 207: keys taken so that the text never sees them
#define IDM_CONSUMED_CTRL_ALT_UP 201
#define IDM_CONSUMED_CTRL_ALT_LEFT 202
#define IDM_CONSUMED_CTRL_ALT_RIGHT 203
#define IDM_CONSUMED_SHIFT_CTRL_ALT_DOWN 204
#define IDM_CONSUMED_SHIFT_CTRL_ALT_UP 205
#define IDM_CONSUMED_SHIFT_CTRL_ALT_LEFT 206
#define IDM_CONSUMED_SHIFT_CTRL_ALT_RIGHT 207
