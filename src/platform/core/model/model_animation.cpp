// Animation attachments: motion files beside a .pmd model, posed on the CPU
// into the instance's posed arrays for the renderer and collision.
#include <cmath>
#include <cstdio>

#include "platform/core/model/model_instances.h"
#include "platform/core/model/model_readers.h"
#include "platform/core/model/pose.h"
#include "platform/platform.h"

namespace pf {

namespace {

Attachment* findAttachment(InstanceState* s, int attachment) {
  if (!s || attachment < 0 || size_t(attachment) >= s->attachments.size()) return nullptr;
  Attachment& a = s->attachments[size_t(attachment)];
  return a.motion ? &a : nullptr;
}

void showPose(InstanceState& s, const Attachment& a) {
  const ModelData& data = *s.view.data;
  std::vector<Mat4> skinning;
  poseSkeleton(data, *a.motion, a.trackOfBone, a.time, skinning);
  s.view.posedPositions.resize(data.frames.size());
  s.view.posedNormals.resize(data.frames.size());
  for (size_t f = 0; f < data.frames.size(); ++f)
    skinFrame(data.frames[f], skinning, s.view.posedPositions[f], s.view.posedNormals[f]);
  ++s.view.poseVersion;
}

// After a detach: the attachment whose time was set most recently poses the
// model, or the rest pose returns when none is left.
void showNewestPose(InstanceState& s) {
  const Attachment* newest = nullptr;
  for (const Attachment& a : s.attachments)
    if (a.motion && (!newest || a.setOrder > newest->setOrder)) newest = &a;
  if (newest) {
    showPose(s, *newest);
    return;
  }
  s.view.posedPositions.clear();
  s.view.posedNormals.clear();
  ++s.view.poseVersion;
}

}  // namespace

int attachAnimation(int model, int index) {
  InstanceState* s = findInstanceState(model);
  if (!s || index < 0 || index > 999) return -1;
  const std::string& path = s->view.data->path;
  if (!hasExtension(path, ".pmd")) return -1;
  char number[8];
  std::snprintf(number, sizeof number, "%03d", index);
  MotionDataPtr motion = loadMotionCached(path.substr(0, path.size() - 4) + number + ".vmd");
  if (!motion) return -1;
  // The lowest free slot, so that detach-then-attach keeps the same handle.
  size_t slot = 0;
  while (slot < s->attachments.size() && s->attachments[slot].motion) ++slot;
  if (slot == s->attachments.size()) s->attachments.emplace_back();
  Attachment& a = s->attachments[slot];
  a.motion = motion;
  a.trackOfBone = bindTracks(*s->view.data, *motion);
  a.time = 0;
  a.setOrder = ++s->setCounter;  // a new attachment shows its first frame
  showPose(*s, a);
  return int(slot);
}

void detachAnimation(int model, int attachment) {
  InstanceState* s = findInstanceState(model);
  Attachment* a = findAttachment(s, attachment);
  if (!a) return;
  *a = Attachment{};
  showNewestPose(*s);
}

float animationTotalTime(int model, int attachment) {
  Attachment* a = findAttachment(findInstanceState(model), attachment);
  return a ? float(a->motion->lastFrame) : 0.0f;
}

void setAnimationTime(int model, int attachment, float time) {
  InstanceState* s = findInstanceState(model);
  Attachment* a = findAttachment(s, attachment);
  if (!a) return;
  a->time = std::isfinite(time) ? time : 0.0f;
  a->setOrder = ++s->setCounter;
  showPose(*s, *a);
}

}  // namespace pf
