/*
 * Loads the stage triangles into an Embree scene and answers segment queries against it. The
 * constructor gives each triangle three vertex slots of its own, so Embree's primitive ID equals
 * the triangle's index in the input vector. `segment` casts a ray along the unscaled start-to-end
 * direction, cut off at t = 1, so that only hits on the segment itself count. The device and scene
 * are held as void pointers and released in the destructor.
 */
#include "embree_reference.h"

#include <embree3/rtcore.h>

#include <cstdint>
#include <limits>

namespace bench {

EmbreeStage::EmbreeStage(const std::vector<pf::CollisionTriangle>& tris) {
  RTCDevice device = rtcNewDevice(nullptr);
  RTCScene scene = rtcNewScene(device);
  RTCGeometry geom = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
  // There are `tris.size() * 3` vertices of three floats each. For example, triangle 2 owns
  // vertices 6 to 8, which are floats 18 to 26.
  auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(geom, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                        3 * sizeof(float), tris.size() * 3));
  auto* idx = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(geom, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                                             3 * sizeof(uint32_t), tris.size()));
  for (size_t i = 0; i < tris.size(); ++i) {
    const pf::Vec3 c[3] = {tris[i].a, tris[i].b, tris[i].c};
    for (int k = 0; k < 3; ++k) {
      v[9 * i + 3 * k + 0] = c[k].x;
      v[9 * i + 3 * k + 1] = c[k].y;
      v[9 * i + 3 * k + 2] = c[k].z;
      idx[3 * i + k] = uint32_t(3 * i + k);
    }
  }
  rtcCommitGeometry(geom);
  rtcAttachGeometry(scene, geom);
  // The scene keeps its own reference once the geometry is attached, so the local reference can
  // go.
  rtcReleaseGeometry(geom);
  rtcCommitScene(scene);
  device_ = device;
  scene_ = scene;
}

EmbreeStage::~EmbreeStage() {
  rtcReleaseScene(static_cast<RTCScene>(scene_));
  rtcReleaseDevice(static_cast<RTCDevice>(device_));
}

bool EmbreeStage::segment(pf::Vec3 start, pf::Vec3 end, int& triangle) const {
  RTCIntersectContext context;
  rtcInitIntersectContext(&context);
  RTCRayHit rh{};
  rh.ray.org_x = start.x;
  rh.ray.org_y = start.y;
  rh.ray.org_z = start.z;
  // The direction is left unnormalized, so t measures the fraction of the segment covered: a hit
  // at t = 0.5 is the midpoint, and tfar = 1 stops at `end`.
  rh.ray.dir_x = end.x - start.x;
  rh.ray.dir_y = end.y - start.y;
  rh.ray.dir_z = end.z - start.z;
  rh.ray.tnear = 0.0f;
  rh.ray.tfar = 1.0f;
  rh.ray.mask = std::numeric_limits<unsigned>::max();
  // The ID is set to invalid beforehand so that a miss can be detected; on a miss `triangle` is
  // left as the caller set it.
  rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  rtcIntersect1(static_cast<RTCScene>(scene_), &context, &rh);
  if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID) return false;
  triangle = int(rh.hit.primID);
  return true;
}

}  // namespace bench
