#pragma once

// Cosine and sine of an angle in radians, computed with plain double arithmetic (a reduction to
// within a quarter turn, then fixed polynomials), so every build on every machine gets the same
// bits for the same angle, whichever C library it runs on. Within one unit in the last place of
// the true value for |angle| below a million radians; larger angles are not used.
double cosine(double angle);
double sine(double angle);
// sine / cosine.
double tangent(double angle);
