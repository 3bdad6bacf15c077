// SignalLib.h - the signal-processing entry points: smoothing, spikes, baseline, colour overlap, fits.
#pragma once

// Plain C-style functions over float traces (in place) and double point sets. The calling code
// passes whole dye rows and a few fixed constants; none of these functions throws, and each one
// leaves its input untouched when the arguments make no sense (null pointers, n too small).

// Low-pass smoothing of two traces of n points in place. strength is 0..1 (percent x 0.01): the
// larger, the lower the cut-off. mode is accepted for compatibility and not used.
int FFTSmooth(int n, float* a, float* b, float strength, int mode);

// The same low-pass by the fast path; gain scales the cut-off (1.0 = same as FFTSmooth).
int Smooth_FastFFT(int n, float* a, float* b, float strength, float gain, int mode);

// Removes spikes of at most 3 points from n points in place.
int KVRemoveSpike(float* data, int n);

// Subtracts the baseline from data[start .. n-1] in place. window is the envelope half-width in
// scans; span bounds the smoothing of the envelope (both in scans).
int DUDaze_BaseLine(float* trace, int n, int start, int window, int span);

// DUDaze_BaseLine on each of count rows of n points (null rows are left out); returns the number
// of rows done.
int DUDaze_BaseLineRows(float** rows, int count, int n, int start, int window, int span);

// The enhanced baseline (iterative clipping, follows curved backgrounds more closely).
int DUDaze_BaseLineE(float* trace, int n, int start, int window, int span);

// Removes the colour overlap between dyes rows[0..dyes-1] in place from scan start on.
// minApexes is the number of clean apexes a dye needs before its overlap is estimated; maxPercent
// caps every estimated ratio (percent). precorrected is true when the data already went through
// an instrument colour matrix, so only small residual ratios are believed.
int DUDaze_RefineMatrix(float** rows, int dyes, int n, int start, int minApexes, int maxPercent,
                        bool precorrected);

// Least-squares parabola y = c0 + c1 x + c2 x^2. Returns 1 on success, 0 on fewer than 3 points,
// fewer than 3 distinct x or non-finite input (c is then left as it was).
int QuadraticFit_Float(const double* x, const double* y, int n, double c[3], int mode);
int QuadraticFit_Int(const int* x, const int* y, int n, double c[3], int mode);

// Gaussian y = p2 exp(-(x - p0)^2 / (2 p1^2)) by Levenberg-Marquardt, starting from p0 (centre)
// and p1 (width); p2 starts at the value of y nearest the centre. When a < b, the height is
// bounded to [a, b]. Returns 1 on success with p holding the fit; 0 on too few points,
// non-finite input or no convergence (p is then left as it was).
int GaussFit_Float(const double* x, const double* y, int n, double p[3], double a, double b);

// Least-squares line y = c0 + c1 x. Returns 1 on success, 0 on fewer than 2 points, no spread
// in x or non-finite input (c is then left as it was).
int LineFit_Float(const double* x, const double* y, int n, double c[2], int mode);
