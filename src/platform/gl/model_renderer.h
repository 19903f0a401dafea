// The 3D pass. drawModel calls are queued and drawn together when 2D
// drawing, a camera or light change, or the end of the frame needs them:
// instances wholly outside the view are dropped, instances of one mesh go
// out as one instanced call per material, opaque materials first (nearest
// instances first), then the transparent ones (alpha < 1) of the whole
// pass, farthest first, blended without depth writes. Scenery larger than
// the view is deep is drawn a second time, whole, as a backdrop behind the
// pass: after the opaque pass, into the back of the depth range, so only the
// pixels the pass left empty are shaded again.
#pragma once

#include "platform/gl/gl_api.h"

#include <string>
#include <vector>

#include "platform/core/base/math.h"
#include "platform/gl/gl_program.h"
#include "platform/gl/mesh_cache.h"
#include "platform/gl/texture_cache.h"

namespace pf::gl {

struct InstanceRecord {
  float world[16];   // rows of the world matrix
  float normal[9];   // rows of the normal matrix
};

class ModelRenderer {
 public:
  explicit ModelRenderer(TextureCache& textures) : meshes_(textures) {}
  ~ModelRenderer();
  bool create(const GlProfile& profile, std::string& error);
  void release();

  void setCamera(Vec3 eye, Vec3 target);  // a degenerate view keeps the last one
  void setPointLight(Vec3 position, float range, float a0, float a1, float a2);

  void queue(int handle);
  // -1 (the default): each instance's level of detail from its size on
  // screen; 0 and up: that level wherever a mesh has it (tools, tests).
  void setLodOverride(int level) { lodOverride_ = level; }
  bool empty() const { return queued_.empty(); }
  void flush();       // draws and empties the queue, into the bound target
  void endFrame();    // once per presented frame

 private:
  struct Queued {
    MeshDraw draw;
    bool mirrored = false;
    bool scenery = false;  // larger than the view is deep: also drawn as the backdrop
    int lod = 0;
    float depth = 0;  // along the view direction
    InstanceRecord record;
  };
  struct Group {
    GLuint vao;
    const GpuMesh* mesh;
    bool mirrored;
    int lod;
    size_t begin, count;  // into the uploaded records
    float farthest;
  };

  struct Pass {
    std::vector<Group> opaque, transparent;
  };
  // Groups the queued instances (all, or the scenery only) and appends their
  // records to upload_.
  void buildPass(bool sceneryOnly, Pass& pass);
  void drawOpaque(const Pass& pass);
  void drawTransparent(const Pass& pass);
  void setFrameUniforms(const Mat4& viewProjection);
  void drawGroup(const Group& group, bool transparentPass);
  void setMaterial(const MaterialRange& range);
  void useProgram(int which);

  MeshCache meshes_;
  // Indexed by these bits: with the texture sample, with the highlight.
  static constexpr int kTextured = 1, kSpecular = 2, kPrograms = 4;
  GlProgram programs_[kPrograms];
  GLuint instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  struct Locations {
    GLint viewProjection, eye, lightPosition, lightRange, attenuation, lightAmbient, diffuseFloor, roomLight,
        fog, fogColor, diffuse, ambient, emissive, specular, power, texture;
  } locs_[kPrograms]{};
  int current_ = 0;  // the program in use while a pass draws

  static float boundingRadius(const MeshDraw& draw, const Mat4& world);
  bool visible(const MeshDraw& draw, const Mat4& world, bool scenery) const;
  int lodFor(const MeshDraw& draw, const Mat4& world, bool scenery) const;

  Vec3 eye_{0, 0, -1000};
  Vec3 forward_{0, 0, 1};
  Mat4 viewProjection_;
  Mat4 backdropViewProjection_;  // the same view, reaching kBackdropFar
  float planes_[6][4] = {};  // view frustum, normalised, inside positive
  int lodOverride_ = -1;
  bool lightSet_ = false;  // until the game sets a point light: a directional one
  Vec3 lightPosition_;
  float lightRange_ = 0, attenuation_[3] = {1, 0, 0};

  std::vector<Queued> queued_;
  std::vector<size_t> order_;
  std::vector<InstanceRecord> upload_;
  Pass main_, backdrop_;
};

}  // namespace pf::gl
