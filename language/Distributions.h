// Cumulative distributions of the standard normal, chi-square and Student's t laws
// and the inverse of the normal one: plain functions of doubles, without state.
#pragma once

// P(X <= x) for the standard normal law; exactly 0 from -4.9 down and 1 from 4.9 up.
double Normal(double x);
// The x with Normal(x) = p, by bisection (within 1e-5 toward zero).
double NormalInv(double p);
// P(chi2 <= x) with nu degrees of freedom (1 for nu of 0 or less).
double Khi2(double x, int nu);
// P(T <= t) with nu degrees of freedom (0 for nu of 0 or less); from 2^24 degrees of
// freedom on by the normal law with its 1/nu correction.
double Student(double t, int nu);
