// The few maths functions the generated pictures need, usable by the
// compiler (the standard ones are not constexpr in C++17).
#pragma once

namespace art {

constexpr double Pi = 3.14159265358979323846;

constexpr double Abs(double x) { return x < 0 ? -x : x; }

constexpr double Clamp(double x, double low, double high) {
  return x < low ? low : x > high ? high : x;
}

constexpr double Sqrt(double x) {
  if (x <= 0) return 0;
  double s = x > 1 ? x : 1;
  for (int i = 0; i < 40; ++i) s = 0.5 * (s + x / s);
  return s;
}

constexpr double Sin(double x) {
  while (x > Pi) x -= 2 * Pi;
  while (x < -Pi) x += 2 * Pi;
  double term = x, sum = x;
  for (int n = 1; n < 12; ++n) {
    term *= -x * x / ((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

// e^x for the small |x| the pictures use: halve until tiny, then square back.
constexpr double Exp(double x) {
  int halvings = 0;
  while (Abs(x) > 0.01) {
    x /= 2;
    ++halvings;
  }
  double e = 1 + x + x * x / 2 + x * x * x / 6 + x * x * x * x / 24;
  for (int i = 0; i < halvings; ++i) e *= e;
  return e;
}

// atan for |z| <= 1: halve the angle twice, then the series converges fast.
constexpr double AtanUnit(double z) {
  z = z / (1 + Sqrt(1 + z * z));
  z = z / (1 + Sqrt(1 + z * z));
  double term = z, sum = z;
  for (int n = 1; n < 20; ++n) {
    term *= -z * z;
    sum += term / (2 * n + 1);
  }
  return 4 * sum;
}

constexpr double Atan2(double y, double x) {
  if (x == 0 && y == 0) return 0;
  if (Abs(x) >= Abs(y)) {
    const double a = AtanUnit(y / x);
    if (x > 0) return a;
    return y >= 0 ? a + Pi : a - Pi;
  }
  const double a = AtanUnit(x / y);
  return y > 0 ? Pi / 2 - a : -Pi / 2 - a;
}

// Nearest integer for the non-negative values the generators round.
constexpr int Round(double x) { return static_cast<int>(x + 0.5); }

}  // namespace art
