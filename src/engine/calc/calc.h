// The in-text calculator SaveCalc0: a recursive-descent reader that computes every value as
// soon as it has read it, in 80-bit extended precision, plus the result format and the tidying
// of the expression text. Pure engine code: no platform call.
//
// An error never stops the reading: ReportCalcError sets CalcError and the reader goes on from
// the same cursor; the caller discards the value when the error value comes back above 0.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/types.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "the calculator needs the 80-bit extended format for long double");

using CalcValue = long double;

// The error flag of the running evaluation: 0 means no error so far.
extern int32_t CalcError;
// One value for each letter A to Z; only SUM writes one (I), and it puts it back.
extern std::array<CalcValue, 26> LetterVariables;

// The most nested factors (brackets, function calls, IF and SUM) one evaluation may open; a
// factor deeper than that is an error, so no byte string can exhaust the stack.
inline constexpr int32_t CalcNestingLimit = 500;
// Expressions are read with a 32-bit cursor; longer texts are refused as an error.
inline constexpr size_t CalcTextLimit = size_t(1) << 30;

// Steps the loops of one evaluation (SUM indices, the factorial and binomial loops) may take
// before it fails; 0 means no limit. The editor keeps the default, minutes of work, since Esc
// stops it there; bounded runs (the fuzzer) set their own.
inline constexpr int64_t CalcDefaultStepLimit = 10'000'000'000;
// tavo2-cli calc without --max-steps, where nothing but a signal stops a run. On the machine of
// bench/README.md this many steps of SUM(1,1E9,...) take 0.7 s with SIN(I) as the term and 2.4 s
// with a term of four functions, so about ten seconds on a machine four times slower; with 1/I
// they take 0.06 s.
inline constexpr int64_t CalcCommandLineStepLimit = 2'000'000;
extern int64_t CalcStepLimit;

// While an evaluation runs, this is asked every CalcInterruptInterval steps whether the user
// wants it stopped (the editor looks for Esc); null asks nothing.
inline constexpr int64_t CalcInterruptInterval = 1 << 16;
extern bool (*CalcInterruptCheck)();

// Why the last evaluation stopped early, if it did: the step limit, or the user. Either fails
// it like an error, and the caller may say which.
enum class CalcStop : uint8_t { None, StepLimit, Interrupted };
extern CalcStop CalcStopReason;
// The line that tells the user (empty for None).
std::string CalcStopMessage(CalcStop reason);

// Where the last evaluation's reading stopped when it did not reach the end of the expression:
// the position (from 1) of the first character it left; 0 when it read the whole text, tabs and
// line breaks at its end aside. Text left over fails the evaluation, so that no value is ever
// given for a part of the selection.
extern int32_t CalcUnreadPosition;

// Evaluates the expression (without the end sentinel). CalcError starts from error and is copied
// back into it; above 0 the value has no meaning.
CalcValue EvaluateExpression(BytesView expression, int32_t& error);

// The grammar levels. text ends with the sentinel space; cursor counts from 1 and is advanced in
// place. They are the reader's own recursion, public so that the library and tests can use them.
CalcValue ParseExpression(BytesView text, int32_t& cursor);
CalcValue ParseTerm(BytesView text, int32_t& cursor);
CalcValue ParseFactor(BytesView text, int32_t& cursor);
// A name at the cursor (which stands on a letter): a letter variable, a named constant or a
// function call with its arguments.
CalcValue ParseName(BytesView text, int32_t& cursor);
// Expression, comparator, expression, optionally a second "<" or "<=" and a third expression.
bool ParseCondition(BytesView text, int32_t& cursor);

void ReportCalcError();

// The expression as the evaluate-selection command leaves it: every space (code 32) removed,
// tabs and line breaks kept, and the decimal points padded.
Bytes TidyExpression(BytesView selected);
// Adds zeros around decimal points so that ".5" reads 0.5 and "5." reads 5.0.
Bytes PadDecimalPoints(Bytes s);
// Evaluates text and formats the value; empty with error set above 0 when it fails.
Bytes CalculateText(BytesView text, int32_t& error);
// The value in general format with at most 15 significant digits and "." as the decimal point.
Bytes FormatCalcValue(CalcValue value);
