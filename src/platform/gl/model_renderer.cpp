#include "platform/gl/model_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/gl/camera.h"
#include "platform/gl/mesh_lod.h"
#include "platform/gl/shaders.h"

namespace pf::gl {

namespace {

// Look of the lighting (see the fragment shader).
constexpr float kLightAmbient = 0.4f;   // times the material's ambient colour
constexpr float kDiffuseFloor = 0.08f;   // of the diffuse colour, lit or not
// The room's light from above, of the diffuse colour: the game's one light
// sits just above the table and reaches its top only at a grazing angle.
constexpr float kRoomLight = 0.5f;
// Haze of the room's tones over distance; never whole, so the far walls
// keep their window, door and pictures.
constexpr float kFogStart = 0.6f * kFar;
constexpr float kFogEnd = 3.6f * kFar;
constexpr float kFogMost = 0.45f;
constexpr float kFogColour[3] = {0.84f, 0.81f, 0.75f};
// Scenery larger than the view is deep (the stage and its room) is drawn a
// first time as a backdrop between these distances; past the camera's far
// plane its pixels are what the screen shows. Nearer than the far plane the
// pass proper draws over it, so its near plane only buys depth precision.
constexpr float kBackdropNear = 0.5f * kFar;
constexpr float kBackdropFar = 8.0f * kFar;
// The share of the depth buffer's range the pass proper uses (24 bits over
// the camera's 10 to 10 000 leave plenty).
constexpr double kPassDepthShare = 0.5;
const Vec3 kDefaultLightDirection{0.57735f, -0.57735f, 0.57735f};
// A coarser level is drawn only where its error stays within this much of
// the 640 x 480 screen.
constexpr float kLodErrorPixels = 1.0f;
constexpr float kScreenHeight = 480.0f;

void fillRecord(const Mat4& world, InstanceRecord& r, bool& mirrored) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.world[i * 4 + j] = world.m[i][j];
  normalMatrix(world, r.normal, mirrored);
}

}  // namespace

ModelRenderer::~ModelRenderer() { release(); }

bool ModelRenderer::create(const GlProfile& profile, std::string& error) {
  release();
  for (int which = 0; which < kPrograms; ++which) {
    std::string defines;
    if (which & kTextured) defines += "#define TEXTURED\n";
    if (which & kSpecular) defines += "#define SPECULAR\n";
    const std::string fragment = defines + kFragmentModel;
    if (!programs_[which].build(profile.shaderPrelude, kVertexModel, fragment.c_str(), error)) return false;
    const GLuint p = programs_[which].id();
    auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    locs_[which] = {at("uViewProjection"), at("uEye"), at("uLightPosition"), at("uLightRange"),
                    at("uAttenuation"), at("uLightAmbient"), at("uDiffuseFloor"), at("uRoomLight"), at("uFog"),
                    at("uFogColor"), at("uDiffuse"), at("uAmbient"), at("uEmissive"),
                    at("uSpecular"), at("uPower"), at("uTexture")};
  }
  glGenBuffers(1, &instanceVbo_);
  lightSet_ = false;
  setCamera(Vec3{0, 0, -1000}, Vec3{0, 0, 0});
  return true;
}

void ModelRenderer::release() {
  meshes_.release();
  for (GlProgram& p : programs_) p.release();
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  instanceVbo_ = 0;
  instanceCapacity_ = 0;
  queued_.clear();
}

void ModelRenderer::setCamera(Vec3 eye, Vec3 target) {
  Mat4 view;
  if (!lookAtLH(eye, target, view)) return;
  eye_ = eye;
  forward_ = normalize(target - eye);
  viewProjection_ = multiply(view, perspectiveLHForGl(kFovY, kAspect, kNear, kFar));
  backdropViewProjection_ = multiply(view, perspectiveLHForGl(kFovY, kAspect, kBackdropNear, kBackdropFar));
  // Clip-space tests w +- x, w +- y, w +- z >= 0 as world-space planes.
  const Mat4& m = viewProjection_;
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      float* plane = planes_[axis * 2 + side];
      const float sign = side ? -1.0f : 1.0f;
      for (int row = 0; row < 4; ++row) plane[row] = m.m[row][3] + sign * m.m[row][axis];
      const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
      if (length > 0)
        for (int k = 0; k < 4; ++k) plane[k] /= length;
    }
}

float ModelRenderer::boundingRadius(const MeshDraw& draw, const Mat4& world) {
  float scale = 0;
  for (int row = 0; row < 3; ++row)
    scale = std::max(scale, std::sqrt(world.m[row][0] * world.m[row][0] + world.m[row][1] * world.m[row][1] +
                                      world.m[row][2] * world.m[row][2]));
  return draw.mesh->radius * scale;
}

bool ModelRenderer::visible(const MeshDraw& draw, const Mat4& world, bool scenery) const {
  if (draw.posed) return true;  // a pose may reach beyond the rest bounds
  const Vec3 c = transform(draw.mesh->centre, world);
  const float r = boundingRadius(draw, world);
  if (!std::isfinite(c.x + c.y + c.z + r)) return true;
  // Scenery is drawn past the far plane (the last plane) too.
  const int planes = scenery ? 5 : 6;
  for (int i = 0; i < planes; ++i) {
    const float* p = planes_[i];
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
  }
  return true;
}

int ModelRenderer::lodFor(const MeshDraw& draw, const Mat4& world, bool scenery) const {
  const int levels = int(draw.mesh->lods.size());
  if (levels <= 1) return 0;
  if (lodOverride_ >= 0) return std::min(lodOverride_, levels - 1);
  if (scenery) return 0;
  const Vec3 c = transform(draw.mesh->centre, world);
  const float r = boundingRadius(draw, world);
  // The nearest the model comes along the view, so no part of it is
  // drawn coarser than its distance allows.
  const float depth = dot(c - eye_, forward_) - r;
  if (!(depth > kNear)) return 0;
  const float scale = draw.mesh->radius > 0 ? r / draw.mesh->radius : 0.0f;
  const float pixelsPerUnit = scale * kScreenHeight / (2.0f * std::tan(kFovY * 0.5f) * depth);
  return chooseLod(draw.mesh->lodErrors, pixelsPerUnit, kLodErrorPixels);
}

void ModelRenderer::setPointLight(Vec3 position, float range, float a0, float a1, float a2) {
  lightSet_ = true;
  lightPosition_ = position;
  lightRange_ = range;
  attenuation_[0] = a0;
  attenuation_[1] = a1;
  attenuation_[2] = a2;
}

void ModelRenderer::queue(int handle) {
  const ModelInstance* instance = findModelInstance(handle);
  if (!instance) return;
  Queued q;
  if (!meshes_.prepare(handle, *instance, q.draw)) return;
  q.scenery = !q.draw.posed && boundingRadius(q.draw, instance->world) > kFar;
  if (!visible(q.draw, instance->world, q.scenery)) return;
  q.lod = lodFor(q.draw, instance->world, q.scenery);
  fillRecord(instance->world, q.record, q.mirrored);
  const Vec3 origin{instance->world.m[3][0], instance->world.m[3][1], instance->world.m[3][2]};
  q.depth = dot(origin - eye_, forward_);
  queued_.push_back(q);
}

void ModelRenderer::flush() {
  if (queued_.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  const bool anyScenery =
      std::any_of(queued_.begin(), queued_.end(), [](const Queued& q) { return q.scenery; });
  upload_.clear();
  buildPass(false, main_);
  if (anyScenery) buildPass(true, backdrop_);

  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const size_t bytes = upload_.size() * sizeof(InstanceRecord);
  if (bytes > instanceCapacity_) instanceCapacity_ = bytes * 2;
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), upload_.data());

  // The pass proper takes the front of the depth range and the backdrop the
  // back, so the backdrop's fragments behind anything the pass drew fail the
  // depth test before they are shaded. The pass's transparent surfaces come
  // last, to blend over the backdrop too.
  setFrameUniforms(viewProjection_);
  glDepthRange(0.0, kPassDepthShare);
  drawOpaque(main_);
  if (anyScenery) {
    setFrameUniforms(backdropViewProjection_);
    glDepthRange(kPassDepthShare, 1.0);
    drawOpaque(backdrop_);
    drawTransparent(backdrop_);
    setFrameUniforms(viewProjection_);
    glDepthRange(0.0, kPassDepthShare);
  }
  drawTransparent(main_);
  glDepthRange(0.0, 1.0);
  glFrontFace(GL_CW);
  glBindVertexArray(0);
  queued_.clear();
}

void ModelRenderer::buildPass(bool sceneryOnly, Pass& pass) {
  // Group by vertex array, winding and level of detail; inside a group, near
  // to far for the opaque pass. The transparent pass gets its own
  // far-to-near copy.
  order_.clear();
  for (size_t i = 0; i < queued_.size(); ++i)
    if (!sceneryOnly || queued_[i].scenery) order_.push_back(i);
  std::stable_sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
    const Queued& qa = queued_[a];
    const Queued& qb = queued_[b];
    if (qa.draw.vao != qb.draw.vao) return qa.draw.vao < qb.draw.vao;
    if (qa.mirrored != qb.mirrored) return qa.mirrored < qb.mirrored;
    if (qa.lod != qb.lod) return qa.lod < qb.lod;
    return qa.depth < qb.depth;
  });
  pass.opaque.clear();
  pass.transparent.clear();
  for (size_t i = 0; i < order_.size();) {
    const Queued& first = queued_[order_[i]];
    size_t end = i + 1;
    while (end < order_.size() && queued_[order_[end]].draw.vao == first.draw.vao &&
           queued_[order_[end]].mirrored == first.mirrored && queued_[order_[end]].lod == first.lod)
      ++end;
    Group group{first.draw.vao, first.draw.mesh, first.mirrored, first.lod, upload_.size(), end - i, 0.0f};
    for (size_t k = i; k < end; ++k) upload_.push_back(queued_[order_[k]].record);
    group.farthest = queued_[order_[end - 1]].depth;
    if (first.draw.mesh->anyOpaque) pass.opaque.push_back(group);
    if (first.draw.mesh->anyTransparent) {
      Group back = group;
      back.begin = upload_.size();
      for (size_t k = end; k-- > i;) upload_.push_back(queued_[order_[k]].record);
      pass.transparent.push_back(back);
    }
    i = end;
  }
  std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                   [](const Group& a, const Group& b) { return a.farthest > b.farthest; });
}

void ModelRenderer::drawOpaque(const Pass& pass) {
  for (const Group& g : pass.opaque) drawGroup(g, false);
}

void ModelRenderer::drawTransparent(const Pass& pass) {
  if (pass.transparent.empty()) return;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Group& g : pass.transparent) drawGroup(g, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void ModelRenderer::setFrameUniforms(const Mat4& viewProjection) {
  for (int which = kPrograms - 1; which >= 0; --which) {
    const Locations& loc = locs_[which];
    useProgram(which);
    glUniformMatrix4fv(loc.viewProjection, 1, GL_FALSE, &viewProjection.m[0][0]);
    glUniform3f(loc.eye, eye_.x, eye_.y, eye_.z);
    if (lightSet_)
      glUniform4f(loc.lightPosition, lightPosition_.x, lightPosition_.y, lightPosition_.z, 1.0f);
    else
      glUniform4f(loc.lightPosition, kDefaultLightDirection.x, kDefaultLightDirection.y, kDefaultLightDirection.z,
                  0.0f);
    glUniform1f(loc.lightRange, lightRange_);
    glUniform3f(loc.attenuation, attenuation_[0], attenuation_[1], attenuation_[2]);
    glUniform3f(loc.lightAmbient, kLightAmbient, kLightAmbient, kLightAmbient);
    glUniform1f(loc.diffuseFloor, kDiffuseFloor);
    glUniform1f(loc.roomLight, kRoomLight);
    glUniform3f(loc.fog, kFogStart, kFogEnd, kFogMost);
    glUniform3f(loc.fogColor, kFogColour[0], kFogColour[1], kFogColour[2]);
    glUniform1i(loc.texture, 0);
  }
  glActiveTexture(GL_TEXTURE0);
}

void ModelRenderer::useProgram(int which) {
  current_ = which;
  glUseProgram(programs_[which].id());
}

void ModelRenderer::drawGroup(const Group& group, bool transparentPass) {
  glBindVertexArray(group.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = sizeof(InstanceRecord);
  const size_t base = group.begin * sizeof(InstanceRecord);
  for (int row = 0; row < 4; ++row) {
    const GLuint at = GLuint(3 + row);
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, 4, GL_FLOAT, GL_FALSE, stride,
                          (void*)(base + offsetof(InstanceRecord, world) + size_t(row) * 4 * sizeof(float)));
    glVertexAttribDivisor(at, 1);
  }
  for (int row = 0; row < 3; ++row) {
    const GLuint at = GLuint(7 + row);
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, 3, GL_FLOAT, GL_FALSE, stride,
                          (void*)(base + offsetof(InstanceRecord, normal) + size_t(row) * 3 * sizeof(float)));
    glVertexAttribDivisor(at, 1);
  }
  // The formats' front faces are clockwise as seen; a mirroring transform
  // turns them counter-clockwise.
  glFrontFace(group.mirrored ? GL_CCW : GL_CW);
  for (const MaterialRange& range : group.mesh->lods[size_t(group.lod)].ranges) {
    if (range.transparent() != transparentPass || range.indexCount == 0) continue;
    setMaterial(range);
    glDrawElementsInstanced(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                            (void*)(size_t(range.firstIndex) * sizeof(uint32_t)), GLsizei(group.count));
    ++drawStats().drawCalls;
    drawStats().triangles += int64_t(range.indexCount / 3) * int64_t(group.count);
  }
}

void ModelRenderer::setMaterial(const MaterialRange& r) {
  const bool specular = r.power > 0 && (r.specular[0] != 0 || r.specular[1] != 0 || r.specular[2] != 0);
  const int which = (r.texture ? kTextured : 0) | (specular ? kSpecular : 0);
  if (which != current_) useProgram(which);
  const Locations& loc = locs_[which];
  glUniform4fv(loc.diffuse, 1, r.diffuse);
  glUniform3fv(loc.ambient, 1, r.ambient);
  glUniform3fv(loc.emissive, 1, r.emissive);
  glUniform3fv(loc.specular, 1, r.specular);
  glUniform1f(loc.power, r.power);
  if (r.texture) glBindTexture(GL_TEXTURE_2D, r.texture);
}

void ModelRenderer::endFrame() { meshes_.collect(); }

}  // namespace pf::gl
