// Checks of the internal pair: the ring tip radius that clears the pinion's root
// fillet, and the largest overlap of pinion and ring over one pinion pitch, judged
// on the two outline polygons. Frame: ring centre at the origin, pinion centre at
// (a, 0), both turning the same way, the ring by phi1 * z1 / z2.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry/gear_record.h"

namespace kovrex {

// Ring radius of the point of the line of action where the pinion's usable involute
// begins (ring centre at the origin, pinion centre at (a, 0)).
double ComputeRingTipLimitRadius(const GearRecord& pinion, const GearRecord& ring, double centreDistance);

// Pinion turn [rad] from the centred position that takes up the backlash on one
// flank: half of jn / cos(beta_b) along the line of action, over r_b1, with
// jn = (A_s1 + A_s2) cos(alpha_n) from the two records' thickness allowances.
double ComputeLoadedPinionTurn(const GearRecord& pinion, const GearRecord& ring);

// An overlap deeper than this many pinion modules is interference in the report.
constexpr double kInterferenceLimitModules = 0.002;

// The outlines the check is given: the generators' detail 3, with every chord
// kept within kMeshCheckChordModules pinion modules of the gear's own curve
// (trochoid, undercut, involute, fillet, tip and root arcs), so that the depth
// found is that of the gears. Equal steps alone leave chords up to 0.002 m off a
// root fillet or an undercut, as much as the limit itself, and a tip grazing
// there read up to twice its depth; at this tolerance, twice the points move the
// largest depth by less than 1 % or 0.0001 m.
constexpr int kMeshCheckDetail = 3;
constexpr double kMeshCheckChordModules = 2e-5;

// The bound on the check's work whatever is typed: samples of a point's depth,
// an exact depth far in the material counting as four. At this many the search
// takes some 25 ms and at most 6 MB of samples; no pair found on the check's
// outlines needs half of it, nor the same pairs on outlines of twice the points.
constexpr size_t kMeshCheckSampleBudget = 65536;

// Largest depth [mm] of a vertex of either outline inside the other body (its
// distance to that body's boundary) while the pinion runs through one full pitch,
// turned by each of `turns` [rad] from the centred position (the ring keeps the
// centred schedule). A turn also checks its negative: the mirror image of a pair
// turned one way is the pair turned the other way. -1e9 when the bodies never
// overlap; -1 when an outline cannot be read (no tooth 0, fewer than 3 teeth, no
// ring around the pinion). NaN when the overlap cannot be told: the places of
// the points are coarser than the depth or the limit (a pinion typed 1e100 mm
// out, in a rim as wide), or the bound on the work ran out before a depth above
// the limit was found (no pair found comes near it). A depth within 5 % of the
// report's limit of 0.002 m or above it is found to 1e-5 m (or 2e-5 of itself,
// where that is more); a smaller one to 5 % of its distance from the limit. The
// outlines need only hold tooth 0 (ring: space 0), at their start. Each point
// is first followed in steps of one pinion pitch over `stepsPerPitch`, longer
// where it is far from the other body; the search then halves wherever a
// deeper overlap could hide, so fewer steps cost more halving, never a missed
// overlap.
double ComputeInternalOverlapAtTurns(const GearRecord& pinion, const GearRecord& ring, double centreDistance,
                                     const std::vector<double>& turns, int stepsPerPitch = 32,
                                     size_t sampleBudget = kMeshCheckSampleBudget);

// The overlap centred and with the backlash taken up on either flank.
double ComputeInternalMeshPenetration(const GearRecord& pinion, const GearRecord& ring, double centreDistance,
                                      int stepsPerPitch = 32);

}  // namespace kovrex
