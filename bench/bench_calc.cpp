// The calculator on 10,000-byte selections of the kinds that could make it slow, and on the
// loops that stop early once their value has left the range or reached zero. Each case runs the
// whole Alt+= path minus the text control: tidy, evaluate, format. The error function at the
// arguments that cost it most, and sums that run into the command line's default step limit.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/calc/calc.h"

namespace {

constexpr size_t SelectionBytes = 10000;

// Only whole copies go in, so the result never passes bytes and may fall short by less than one
// piece. The piece must not be empty, since the length would then never grow and the loop would
// not end.
std::string Repeat(const std::string& piece, size_t bytes) {
  std::string text;
  while (text.size() + piece.size() <= bytes) text += piece;
  return text;
}

// The result is depth * (open + close) + inner bytes long. The brackets balance as long as open
// and close match each other.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, size_t depth) {
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += open;
  text += inner;
  for (size_t i = 0; i < depth; ++i) text += close;
  return text;
}

void Evaluate(benchmark::State& state, const std::string& selection) {
  int32_t failures = 0;
  for (auto _ : state) {
    // Reset on each pass, so an error cannot carry over from the pass before.
    int32_t error = 0;
    // Tidying stays inside the timed loop because the path under test starts from the raw
    // selection.
    Bytes result = CalculateText(TidyExpression(selection), error);
    benchmark::DoNotOptimize(result);
    failures = error;
  }
  // This is the error value left by the last pass, not a count of failed passes. Zero means that
  // no error was set.
  state.counters["fails"] = failures;
  // The rate is per byte of the selection as given, before tidying.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(selection.size()));
}

// The piece is 11 bytes, so 909 copies make 9,999 and the closing 1 gives the last plus its
// operand, 10,000 in all.
void Arithmetic(benchmark::State& state) { Evaluate(state, Repeat("12.5*3-4/7+", SelectionBytes) + "1"); }
void Functions(benchmark::State& state) {
  Evaluate(state, Repeat("SIN(1.5)+LN(2.5)+ERF(0.7)+P(1.1,2.5)+", SelectionBytes) + "1");
}
void OpenBrackets(benchmark::State& state) { Evaluate(state, std::string(SelectionBytes, '(')); }
void NestedToTheLimit(benchmark::State& state) {
  // Each IF sits in the condition of the next, so no level can be skipped: the innermost 1<2 gives
  // 1, the one around it tests 1<1 and gives 2, and so on outwards.
  Evaluate(state, Nested("IF(1<", "2", ",1,2)", size_t(CalcNestingLimit - 2)));
}
void NestedBeyondTheLimit(benchmark::State& state) {
  // Each level costs 6 bytes, 5 to open and 1 to close: 9999 / 6 = 1666 levels, 9,997 bytes with
  // the 2.
  Evaluate(state, Nested("SQRT(", "2", ")", (SelectionBytes - 1) / 6));
}
void MinusSigns(benchmark::State& state) { Evaluate(state, std::string(SelectionBytes - 1, '-') + "3"); }
void LongNumber(benchmark::State& state) { Evaluate(state, "1." + std::string(SelectionBytes - 2, '0')); }
void LongName(benchmark::State& state) { Evaluate(state, std::string(SelectionBytes, 'A')); }
// The piece is 7 bytes, two of them above 127, so 1,428 copies make 9,996 bytes.
void SpacesAndBytes(benchmark::State& state) { Evaluate(state, Repeat("1 + \xC0\xFF ", SelectionBytes)); }
// The smallest denormal of the 80-bit extended format is about 3.6E-4951.
void Denormal(benchmark::State& state) { Evaluate(state, "3.6E-4951*7"); }
void FactorialOverflows(benchmark::State& state) { Evaluate(state, "FACT(2147483647)"); }
void ReciprocalFactorialReachesZero(benchmark::State& state) { Evaluate(state, "FAC1(2147483647)"); }
// The second argument is half of the first, rounded down, so counting from the other end would not
// shorten the product.
void BinomialOverflows(benchmark::State& state) { Evaluate(state, "C(2147483647,1073741823)"); }
void FibonacciOverflows(benchmark::State& state) { Evaluate(state, "FIBONACCI(2147483647)"); }
// The fault lies in the first term of the inner sum. Without an early stop in both sums there
// would be 4E18 terms to go through.
void SumStopsAtAFault(benchmark::State& state) { Evaluate(state, "SUM(1,2000000000,SUM(1,2000000000,1/0))"); }
void SumOfAMillion(benchmark::State& state) { Evaluate(state, "SUM(1,1000000,1/I)"); }

void ErfSeries(benchmark::State& state) { Evaluate(state, "ERF(0.7)"); }
void ErfcFractionAtOne(benchmark::State& state) { Evaluate(state, "ERFC(1)"); }  // the deepest fraction
void ErfcFractionAtFour(benchmark::State& state) { Evaluate(state, "ERFC(4)"); }
// The result is about 6.4E-4346, far below the range of a double but still within that of the
// 80-bit format.
void ErfcFractionAtHundred(benchmark::State& state) { Evaluate(state, "ERFC(100)"); }

// A sum of a thousand million terms under tavo2-cli's default limit: the time until it stops.
void UnderCommandLineLimit(benchmark::State& state, const char* selection) {
  // The limit is a global that the other benchmarks in this process also run under, so it has to
  // be put back after the loop.
  const int64_t saved = CalcStepLimit;
  CalcStepLimit = CalcCommandLineStepLimit;
  Evaluate(state, selection);
  CalcStepLimit = saved;
}
void StoppedSumOfSine(benchmark::State& state) { UnderCommandLineLimit(state, "SUM(1,1E9,SIN(I))"); }
void StoppedSumOfReciprocal(benchmark::State& state) { UnderCommandLineLimit(state, "SUM(1,1E9,1/I)"); }
void StoppedSumOfFourFunctions(benchmark::State& state) {
  UnderCommandLineLimit(state, "SUM(1,1E9,P(I,0.5)+LN(I)*SIN(I)/SQRT(I))");
}
// The argument only creeps from 1 towards 1.1 over the whole range, so every term stays near the
// costliest fraction.
void StoppedSumOfErfc(benchmark::State& state) { UnderCommandLineLimit(state, "SUM(1,1E9,ERFC(1+I/1E10))"); }

}  // namespace

BENCHMARK(Arithmetic)->Unit(benchmark::kMicrosecond);
BENCHMARK(Functions)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenBrackets)->Unit(benchmark::kMicrosecond);
BENCHMARK(NestedToTheLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK(NestedBeyondTheLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK(MinusSigns)->Unit(benchmark::kMicrosecond);
BENCHMARK(LongNumber)->Unit(benchmark::kMicrosecond);
BENCHMARK(LongName)->Unit(benchmark::kMicrosecond);
BENCHMARK(SpacesAndBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Denormal)->Unit(benchmark::kMicrosecond);
BENCHMARK(FactorialOverflows)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReciprocalFactorialReachesZero)->Unit(benchmark::kMicrosecond);
BENCHMARK(BinomialOverflows)->Unit(benchmark::kMicrosecond);
BENCHMARK(FibonacciOverflows)->Unit(benchmark::kMicrosecond);
BENCHMARK(SumStopsAtAFault)->Unit(benchmark::kMicrosecond);
BENCHMARK(SumOfAMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(ErfSeries)->Unit(benchmark::kMicrosecond);
BENCHMARK(ErfcFractionAtOne)->Unit(benchmark::kMicrosecond);
BENCHMARK(ErfcFractionAtFour)->Unit(benchmark::kMicrosecond);
BENCHMARK(ErfcFractionAtHundred)->Unit(benchmark::kMicrosecond);
// The count is fixed at three because one pass can take seconds, and the library would otherwise
// choose the number of passes itself.
BENCHMARK(StoppedSumOfSine)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(StoppedSumOfReciprocal)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(StoppedSumOfFourFunctions)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(StoppedSumOfErfc)->Unit(benchmark::kSecond)->Iterations(3);
