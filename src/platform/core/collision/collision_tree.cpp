#include "platform/core/collision/collision_tree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <emmintrin.h>
#include <xmmintrin.h>

#include "platform/core/collision/triangle_tests_x4.h"

namespace pf {

namespace {

// Triangles per leaf (at most 7, the count bits of a leaf's code). Both walks
// do best with a box per triangle, tested four at a time in the parent.
constexpr int kSegmentLeaf = 1;
constexpr int kSphereLeaf = 1;
constexpr int kMaxDepth = 48;  // tree levels; deeper ranges split at the median instead
constexpr int kBins = 12;      // candidate split planes per cut
// Big triangles are cut into pieces no wider than the mesh's extent over
// kPiecesAcross, at most kMaxPieces each (a piece is a reference: the leaf
// points at the whole triangle).
constexpr double kPiecesAcross = 16;
constexpr int kMaxPieces = 16;

bool isDegenerate(Vec3 normal) { return normal == Vec3{}; }

float component(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Keeps the crossing nearest to the start; equal distances go to the lower
// triangle index, as a forward scan over all triangles would decide.
struct NearestCrossing {
  bool found = false;
  float t = 0;
  int tri = 0;
  Vec3 position;

  void offer(int index, const SegmentCrossing& c) {
    if (!found || c.t < t || (c.t == t && index < tri)) {
      found = true;
      t = c.t;
      tri = index;
      position = c.position;
    }
  }
};

struct Bounds {
  Vec3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
  void add(Vec3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  void add(const Bounds& b) {
    if (b.lo.x > b.hi.x) return;  // empty
    add(b.lo);
    add(b.hi);
  }
  float area() const {
    const Vec3 e = hi - lo;
    return e.x * e.y + e.y * e.z + e.z * e.x;
  }
};

// Stack entries of the segment walk: a node and where the segment enters it.
struct Pending {
  int32_t node;
  float tNear;
};

// A huge stand-in for 1/0 that keeps the slab products free of NaN.
constexpr float kHugeInverse = 1e30f;

float safeInverse(float d) {
  const float inv = 1.0f / d;
  if (!std::isfinite(inv)) return d < 0.0f ? -kHugeInverse : kHugeInverse;
  return inv;
}

}  // namespace

// Pieces of a triangle clipped to ever smaller boxes, for the big ones: a
// floor tile thousands of units wide would otherwise give every node above it
// a box that every query enters.
class Clipper {
 public:
  explicit Clipper(std::vector<Bounds>& out) : out_(out) {}

  void split(const CollisionTriangle& t, double limit, int budget) {
    Polygon p;
    for (Vec3 v : {t.a, t.b, t.c}) p.push_back({double(v.x), double(v.y), double(v.z)});
    piece(p, limit, budget);
  }

 private:
  struct Point {
    double v[3];
  };
  // A triangle cut by up to a few dozen planes stays small; the clip never
  // adds more than one corner per plane.
  struct Polygon {
    Point corners[16];
    int count = 0;
    void push_back(Point q) {
      if (count < 16) corners[count++] = q;
    }
  };

  // Rounded to float: the pad every box gets covers far more than that.
  static Bounds boundsOf(const Polygon& p) {
    Bounds b;
    for (int i = 0; i < p.count; ++i) {
      const Point& q = p.corners[i];
      b.add(Vec3{float(q.v[0]), float(q.v[1]), float(q.v[2])});
    }
    return b;
  }

  // The part of p with coordinate `axis` on the `below` side of `plane`.
  static Polygon clip(const Polygon& p, int axis, double plane, bool below) {
    Polygon out;
    auto inside = [&](const Point& q) { return below ? q.v[axis] <= plane : q.v[axis] >= plane; };
    for (int i = 0; i < p.count; ++i) {
      const Point& a = p.corners[i];
      const Point& b = p.corners[(i + 1) % p.count];
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) {
        const double f = (plane - a.v[axis]) / (b.v[axis] - a.v[axis]);
        Point q;
        for (int k = 0; k < 3; ++k) q.v[k] = a.v[k] + (b.v[k] - a.v[k]) * f;
        q.v[axis] = plane;
        out.push_back(q);
      }
    }
    return out;
  }

  void piece(const Polygon& p, double limit, int budget) {
    if (p.count == 0) return;
    const Bounds b = boundsOf(p);
    const Vec3 e = b.hi - b.lo;
    const int axis = (e.x >= e.y && e.x >= e.z) ? 0 : (e.y >= e.z ? 1 : 2);
    if (double(component(e, axis)) <= limit || budget < 2) {
      out_.push_back(b);
      return;
    }
    const double mid = 0.5 * (double(component(b.lo, axis)) + double(component(b.hi, axis)));
    piece(clip(p, axis, mid, true), limit, budget / 2);
    piece(clip(p, axis, mid, false), limit, budget - budget / 2);
  }

  std::vector<Bounds>& out_;
};

struct CollisionTree::Builder {
  Hierarchy& tree;
  int leafSize;
  // One reference per piece of a solid triangle; ids orders them into leaves.
  std::vector<Bounds> boxes;  // padded
  std::vector<Vec3> centres;
  std::vector<int> triangle;
  std::vector<int> ids;

  struct Range {
    int first, count;
  };

  Bounds boundsOf(Range r) const {
    Bounds b;
    for (int i = r.first; i < r.first + r.count; ++i) b.add(boxes[size_t(ids[size_t(i)])]);
    return b;
  }

  // Cuts a range in two: the best by surface area of kBins planes across the
  // longest axis of the centres' box, or the median when no plane separates.
  int split(Range r, bool median) {
    Bounds c;
    for (int i = r.first; i < r.first + r.count; ++i) c.add(centres[size_t(ids[size_t(i)])]);
    const Vec3 e = c.hi - c.lo;
    auto begin = ids.begin() + r.first, end = begin + r.count;
    int bestAxis = -1, bestPlane = 0;
    float bestCost = INFINITY;
    const int longest = (e.x >= e.y && e.x >= e.z) ? 0 : (e.y >= e.z ? 1 : 2);
    for (int axis = longest; axis == longest && !median; ++axis) {
      const float lo = component(c.lo, axis), extent = component(e, axis);
      if (!(extent > 0.0f)) continue;
      const float scale = float(kBins) / extent;
      Bounds bin[kBins];
      int count[kBins] = {};
      for (auto it = begin; it != end; ++it) {
        const int b = binOf(*it, axis, lo, scale);
        bin[b].add(boxes[size_t(*it)]);
        ++count[b];
      }
      Bounds right[kBins];
      int rightCount[kBins] = {};
      for (int b = kBins - 1; b > 0; --b) {
        right[b] = b + 1 < kBins ? right[b + 1] : Bounds{};
        right[b].add(bin[b]);
        rightCount[b] = (b + 1 < kBins ? rightCount[b + 1] : 0) + count[b];
      }
      Bounds left;
      int leftCount = 0;
      for (int b = 1; b < kBins; ++b) {  // plane between bin b - 1 and bin b
        left.add(bin[b - 1]);
        leftCount += count[b - 1];
        if (leftCount == 0 || rightCount[b] == 0) continue;
        const float cost = left.area() * float(leftCount) + right[b].area() * float(rightCount[b]);
        if (cost < bestCost) {
          bestCost = cost;
          bestAxis = axis;
          bestPlane = b;
        }
      }
    }
    if (bestAxis >= 0) {
      const float lo = component(c.lo, bestAxis), scale = float(kBins) / component(e, bestAxis);
      auto mid = std::stable_partition(begin, end, [&](int id) { return binOf(id, bestAxis, lo, scale) < bestPlane; });
      return int(mid - ids.begin());
    }
    const int axis = longest;
    const int half = r.count / 2;
    std::nth_element(begin, begin + half, end, [&](int a, int b) {
      const float ca = component(centres[size_t(a)], axis), cb = component(centres[size_t(b)], axis);
      return ca < cb || (ca == cb && a < b);
    });
    return r.first + half;
  }

  int binOf(int id, int axis, float lo, float scale) const {
    const int b = int((component(centres[size_t(id)], axis) - lo) * scale);
    return std::clamp(b, 0, kBins - 1);
  }

  int32_t makeNode(Range r, int depth) {
    // Up to four children: keep halving the largest range that is not a leaf.
    std::vector<Range> parts{r};
    while (parts.size() < 4) {
      size_t widest = parts.size();
      for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].count > leafSize && (widest == parts.size() || parts[i].count > parts[widest].count))
          widest = i;
      if (widest == parts.size()) break;
      const Range p = parts[widest];
      const int mid = split(p, depth >= kMaxDepth);
      parts[widest] = {p.first, mid - p.first};
      parts.insert(parts.begin() + std::ptrdiff_t(widest) + 1, Range{mid, p.first + p.count - mid});
    }
    const int32_t index = int32_t(tree.nodes.size());
    tree.nodes.emplace_back();
    for (size_t k = 0; k < parts.size(); ++k) {
      const Bounds b = boundsOf(parts[k]);
      for (int axis = 0; axis < 3; ++axis) {
        tree.nodes[size_t(index)].lo[axis][k] = component(b.lo, axis);
        tree.nodes[size_t(index)].hi[axis][k] = component(b.hi, axis);
      }
      const int32_t child = parts[k].count <= leafSize ? ~((parts[k].first << 3) | parts[k].count)
                                                        : makeNode(parts[k], depth + 1);
      tree.nodes[size_t(index)].child[k] = child;
    }
    tree.nodes[size_t(index)].children = int32_t(parts.size());
    return index;
  }
};

void CollisionTree::build(std::vector<CollisionTriangle> triangles) {
  tris_ = std::move(triangles);
  normals_.resize(tris_.size());
  pieces_ = whole_ = Hierarchy{};
  edges_.clear();
  pad_ = 0;

  Bounds all;
  float magnitude = 0, largest = 0;
  for (size_t i = 0; i < tris_.size(); ++i) {
    normals_[i] = faceNormal(tris_[i]);
    if (isDegenerate(normals_[i])) continue;
    Bounds box;
    for (Vec3 p : {tris_[i].a, tris_[i].b, tris_[i].c}) {
      box.add(p);
      magnitude = std::max({magnitude, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    }
    all.add(box);
    const Vec3 e = box.hi - box.lo;
    largest = std::max({largest, e.x, e.y, e.z});
  }
  if (all.lo.x > all.hi.x) return;  // nothing can ever be hit: queries see no tree

  // Far above the float rounding of the queries and the edge slack of the
  // largest triangle, far below any feature size.
  pad_ = 1e-4f * largest + 1e-5f * magnitude + 1e-4f;
  const Vec3 span = all.hi - all.lo;
  const double pieceLimit = double(std::max({span.x, span.y, span.z})) / kPiecesAcross;
  Builder pieces{pieces_, kSegmentLeaf, {}, {}, {}, {}}, whole{whole_, kSphereLeaf, {}, {}, {}, {}};
  Clipper clipper(pieces.boxes);
  const Vec3 padding{pad_, pad_, pad_};
  for (size_t i = 0; i < tris_.size(); ++i) {
    if (isDegenerate(normals_[i])) continue;
    clipper.split(tris_[i], pieceLimit, kMaxPieces);
    pieces.triangle.resize(pieces.boxes.size(), int(i));
    Bounds box;
    for (Vec3 p : {tris_[i].a, tris_[i].b, tris_[i].c}) box.add(p);
    whole.boxes.push_back(box);
    whole.triangle.push_back(int(i));
  }
  for (Builder* b : {&pieces, &whole}) {
    for (Bounds& box : b->boxes) {
      b->centres.push_back((box.lo + box.hi) * 0.5f);
      box.lo = box.lo - padding;
      box.hi = box.hi + padding;
    }
    b->ids.resize(b->boxes.size());
    for (size_t k = 0; k < b->ids.size(); ++k) b->ids[k] = int(k);
    b->makeNode({0, int(b->ids.size())}, 0);
    b->tree.leafIndex.reserve(b->ids.size());
    for (int id : b->ids) b->tree.leafIndex.push_back(b->triangle[size_t(id)]);
  }
  edges_.resize(tris_.size());
  for (size_t i = 0; i < tris_.size(); ++i) edges_[i] = edgesOf(tris_[i]);
}

bool CollisionTree::empty() const { return tris_.empty(); }

size_t CollisionTree::triangleCount() const { return tris_.size(); }

std::vector<CollisionTree::Box> CollisionTree::boxes() const {
  std::vector<Box> out;
  for (const Node& n : pieces_.nodes)
    for (int k = 0; k < n.children; ++k)
      out.push_back({{n.lo[0][k], n.lo[1][k], n.lo[2][k]}, {n.hi[0][k], n.hi[1][k], n.hi[2][k]}});
  return out;
}

// Nearest child first, and a child is entered only while the segment reaches
// it before the best crossing so far: a triangle that could still tie or win
// lies a pad inside its box, so the box starts before that crossing. The slab
// test runs on four boxes at once; it only culls, so its rounding never
// reaches the result, which comes from the same triangle test as brute force.
CollisionHit CollisionTree::segment(Vec3 start, Vec3 end) const {
  CollisionHit hit;
  if (pieces_.nodes.empty() || !validSegment(start, end)) return hit;
  const Vec3 dir = end - start;
  const __m128 sx = _mm_set1_ps(start.x), sy = _mm_set1_ps(start.y), sz = _mm_set1_ps(start.z);
  const __m128 ix = _mm_set1_ps(safeInverse(dir.x)), iy = _mm_set1_ps(safeInverse(dir.y)),
               iz = _mm_set1_ps(safeInverse(dir.z));
  const __m128 zero = _mm_setzero_ps();

  NearestCrossing best;
  float limit = 1.0f;
  auto testLeaf = [&](int32_t code) {
    const int first = (~code) >> 3, count = (~code) & 7;
    for (int i = first; i < first + count; ++i) {
      const int tri = pieces_.leafIndex[size_t(i)];
      SegmentCrossing c;
      if (crossSegment(edges_[size_t(tri)], start, dir, c)) {
        best.offer(tri, c);
        limit = best.t;
      }
    }
  };
  Pending stack[4 * kMaxDepth + 64];
  int top = 0;
  int32_t node = 0;
  for (;;) {
    const Node& n = pieces_.nodes[size_t(node)];
    const __m128 ax = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.lo[0]), sx), ix);
    const __m128 bx = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.hi[0]), sx), ix);
    const __m128 ay = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.lo[1]), sy), iy);
    const __m128 by = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.hi[1]), sy), iy);
    const __m128 az = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.lo[2]), sz), iz);
    const __m128 bz = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.hi[2]), sz), iz);
    const __m128 nearT = _mm_max_ps(_mm_max_ps(_mm_min_ps(ax, bx), _mm_min_ps(ay, by)),
                                    _mm_max_ps(_mm_min_ps(az, bz), zero));
    const __m128 farT = _mm_min_ps(_mm_min_ps(_mm_max_ps(ax, bx), _mm_max_ps(ay, by)),
                                   _mm_min_ps(_mm_max_ps(az, bz), _mm_set1_ps(limit)));
    int mask = _mm_movemask_ps(_mm_cmple_ps(nearT, farT)) & ((1 << n.children) - 1);
    // Leaves hit are tested at once; a leaf that comes nearer shortens the
    // segment for the inner children.
    const int leaves = _mm_movemask_ps(_mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(n.child))));
    if (mask & leaves) {
      for (int m = mask & leaves; m; m &= m - 1) testLeaf(n.child[__builtin_ctz(unsigned(m))]);
      mask &= ~leaves & _mm_movemask_ps(_mm_cmple_ps(nearT, _mm_set1_ps(limit)));
    }
    // One inner child: walk it next. More: they go on the stack farthest
    // first, and the nearest of them is walked next.
    if (mask && !(mask & (mask - 1))) {
      node = n.child[__builtin_ctz(unsigned(mask))];
      continue;
    }
    if (mask) {
      alignas(16) float tn[4];
      _mm_store_ps(tn, nearT);
      const int first = top;
      for (; mask; mask &= mask - 1) {
        const int k = __builtin_ctz(unsigned(mask));
        const Pending e{n.child[k], tn[k]};
        int j = top++;
        while (j > first && stack[j - 1].tNear < e.tNear) {
          stack[j] = stack[j - 1];
          --j;
        }
        stack[j] = e;
      }
    }
    do {
      if (top == 0) goto done;
      --top;
    } while (stack[top].tNear > limit);
    node = stack[top].node;
  }
done:
  if (!best.found) return hit;
  hit.hit = 1;
  hit.position = best.position;
  hit.triangle = best.tri;
  hit.normal = normals_[size_t(best.tri)];
  return hit;
}

std::vector<SphereHit> CollisionTree::sphere(Vec3 centre, float radius) const {
  std::vector<SphereHit> hits;
  if (whole_.nodes.empty() || !validSphere(centre, radius)) return hits;
  // Triangles whose boxes are in reach wait here and are tested four at a time.
  constexpr int kBatch = 64;
  int waiting[kBatch + 8];
  int count = 0;
  // Touched triangles collect here and move into the list, sorted, at the end.
  constexpr int kFound = 64;
  std::vector<int> spill;  // only for lists longer than kFound
  int found[kFound];
  int foundCount = 0;
  auto test = [&](int n) {
    for (int i = n; i % 4; ++i) waiting[i] = waiting[n - 1];  // pad the last four
    for (int i = 0; i < n; i += 4) {
      const int mask = touchesSphere4(gatherTriangles(tris_.data(), waiting + i), centre, radius) &
                       ((1 << std::min(4, n - i)) - 1);
      for (int m = mask; m; m &= m - 1) {
        if (foundCount == kFound) {
          spill.insert(spill.end(), found, found + kFound);
          foundCount = 0;
        }
        found[foundCount++] = waiting[i + __builtin_ctz(unsigned(m))];
      }
    }
  };

  const __m128 cx = _mm_set1_ps(centre.x), cy = _mm_set1_ps(centre.y), cz = _mm_set1_ps(centre.z);
  const __m128 r2 = _mm_set1_ps(radius * radius);
  const __m128 zero = _mm_setzero_ps();
  int32_t stack[4 * kMaxDepth + 64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& n = whole_.nodes[size_t(stack[--top])];
    // The squared distance from the centre to each box, against radius^2.
    const __m128 dx = _mm_max_ps(_mm_max_ps(_mm_sub_ps(_mm_load_ps(n.lo[0]), cx), _mm_sub_ps(cx, _mm_load_ps(n.hi[0]))), zero);
    const __m128 dy = _mm_max_ps(_mm_max_ps(_mm_sub_ps(_mm_load_ps(n.lo[1]), cy), _mm_sub_ps(cy, _mm_load_ps(n.hi[1]))), zero);
    const __m128 dz = _mm_max_ps(_mm_max_ps(_mm_sub_ps(_mm_load_ps(n.lo[2]), cz), _mm_sub_ps(cz, _mm_load_ps(n.hi[2]))), zero);
    const __m128 d2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    for (int mask = _mm_movemask_ps(_mm_cmple_ps(d2, r2)) & ((1 << n.children) - 1); mask; mask &= mask - 1) {
      const int32_t child = n.child[__builtin_ctz(unsigned(mask))];
      if (child >= 0) {
        stack[top++] = child;
        continue;
      }
      const int code = ~child, first = code >> 3, leaf = code & 7;
      for (int i = first; i < first + leaf; ++i) waiting[count++] = whole_.leafIndex[size_t(i)];
      if (count >= kBatch - 8) {  // keeps room for one more leaf
        test(count & ~3);
        for (int i = count & ~3; i < count; ++i) waiting[i - (count & ~3)] = waiting[i];
        count &= 3;
      }
    }
  }
  if (count > 0) test(count);
  int* touched = found;
  size_t touchedCount = size_t(foundCount);
  if (!spill.empty()) {
    spill.insert(spill.end(), found, found + foundCount);
    touched = spill.data();
    touchedCount = spill.size();
  }
  std::sort(touched, touched + touchedCount);
  hits.reserve(touchedCount);
  for (size_t i = 0; i < touchedCount; ++i) hits.push_back({touched[i], normals_[size_t(touched[i])]});
  return hits;
}

CollisionHit segmentBruteForce(const std::vector<CollisionTriangle>& tris, Vec3 start, Vec3 end) {
  CollisionHit hit;
  if (!validSegment(start, end)) return hit;
  const Vec3 dir = end - start;
  NearestCrossing best;
  for (size_t i = 0; i < tris.size(); ++i) {
    SegmentCrossing c;
    if (crossSegment(tris[i], start, dir, c) && !isDegenerate(faceNormal(tris[i])))
      best.offer(int(i), c);
  }
  if (!best.found) return hit;
  hit.hit = 1;
  hit.position = best.position;
  hit.triangle = best.tri;
  hit.normal = faceNormal(tris[size_t(best.tri)]);
  return hit;
}

std::vector<SphereHit> sphereBruteForce(const std::vector<CollisionTriangle>& tris, Vec3 centre,
                                        float radius) {
  std::vector<SphereHit> hits;
  if (!validSphere(centre, radius)) return hits;
  for (size_t i = 0; i < tris.size(); ++i) {
    if (!touchesSphere(tris[i], centre, radius)) continue;
    const Vec3 n = faceNormal(tris[i]);
    if (!isDegenerate(n)) hits.push_back({int(i), n});
  }
  return hits;
}

}  // namespace pf
