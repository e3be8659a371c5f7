/*
 * Turns rubbing into a progress between 0 and 1. InitWith links the sponge's drag to the rotation
 * control and finds the ice's paint counter; Update then casts rays while the pointer is held,
 * paints at the hit and reports contact through SetTouching. GetProgression reads the painted
 * texels back from the counter, and the step may be left once they reach m_completeValue. Reset
 * wipes the paint, and Complete ends the rubbing and starts the closing tweens.
 */
#include "steps/sculpting/ice/IcePolishStep.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/paint/Paintable.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/input/IceSpongeDrag.h"
#include "game/input/Pointer.h"
#include "steps/sculpting/ice/IceLayers.h"

namespace Game {

float IcePolishStep::Progress(int64_t painted, int maxCount) {
    // A count of 0 stands for the default. With 84000 as the full count, 42000 painted texels give
    // 0.5, and the default threshold of 0.85 is met at 71400.
    const int m = maxCount == 0 ? kDefaultMaxChannelCounter : maxCount;
    // Clamped: more texels than the full count is still fully polished.
    return std::clamp(static_cast<float>(painted) / static_cast<float>(m), 0.f, 1.f);
}

void IcePolishStep::InitWith(Level* lvl, const Level::Override* over, engine::GameObject* r) {
    Step::InitWith(lvl, over, r);
    if (RotateOnDrag* rod = rotateOnDrag.Get()) {
        rod->SetEnabled(true);
        // The other drag slots are emptied so that a drag left from an earlier step can't steer
        // the control as well.
        rod->lipFillerDrag = nullptr;
        rod->sphericalDrag = nullptr;
        rod->iceSpongeDrag = m_lipFillerDrag.Get();
        rod->GetSettings().rotationAmount = rotationAmount;
    }
    m_particles.clear();
    if (engine::GameObject* sponge = m_polishItem.Get())
        for (engine::ParticleSystem* p : sponge->GetComponentsInChildren<engine::ParticleSystem>(false)) {
            p->Stop();
            m_particles.emplace_back(p);
        }
    m_isPlaying = false;
    m_isComplete = false;
    m_mouseButtonDown = false;
    engine::GameObject* under = rotateOnDrag.Get() ? rotateOnDrag->GetGameObject() : r;
    m_channelCounter = under ? under->GetComponentInChildren<engine::ChannelCounter>() : nullptr;
    if (engine::ChannelCounter* c = m_channelCounter.Get())
        if (auto* tex = c->GetComponent<engine::PaintableTexture>()) {
            // The old token is dropped first, so a second InitWith on the same texture doesn't
            // subscribe twice. The handler ends the zero progress that Reset imposes.
            tex->OnModified.Remove(modifiedToken);
            modifiedToken = tex->OnModified.Add(this, [this] { m_isReset = false; });
        }
    if (engine::GameObject* t = m_tutorial.Get()) t->SetActive(true);
}

float IcePolishStep::GetProgression() {
    const engine::ChannelCounter* c = m_channelCounter.Get();
    // After a Reset the counter is ignored until the texture changes, so an old count can't show
    // as progress.
    if (m_isReset || !c) return 0.f;
    return Progress(c->GetCountR(), m_maxChannelCounter);
}

void IcePolishStep::EnablePaint() {
    if (engine::GameObject* p = m_paintable.Get()) p->SetActive(true);
}

void IcePolishStep::DisablePaint() {
    if (engine::GameObject* p = m_paintable.Get()) p->SetActive(false);
}

bool IcePolishStep::SpongeTouchesIce(engine::RaycastHit& hit) const {
    engine::GameObject* a = m_pointA.Get();
    if (!a) return false;
    const engine::Vec3 origin = a->GetTransform()->GetPosition();
    const int mask = IceLayers::BrokenMask();
    // The first target that gives a hit wins, and hit is then the one from that ray; on false it
    // holds nothing to use.
    for (engine::GameObject* to : {m_pointB.Get(), m_polishItem.Get()}) {
        if (!to) continue;
        const engine::Vec3 dir = engine::Vector3::Normalize(to->GetTransform()->GetPosition() - origin);
        if (engine::Physics::Raycast(engine::Ray(origin, dir), hit, kRayLength, mask)) return true;
    }
    return false;
}

void IcePolishStep::SetTouching(bool on) {
    // The particles are switched only on a change of contact, but the event below goes out on each
    // call, so its listeners hear the same state repeatedly.
    if (on && !m_isPlaying)
        for (auto& p : m_particles)
            if (engine::ParticleSystem* ps = p.Get()) ps->Play();
    if (!on && m_isPlaying)
        for (auto& p : m_particles)
            if (engine::ParticleSystem* ps = p.Get()) ps->Stop();
    m_isPlaying = on;
    OnPolishAction.Invoke(on);
}

void IcePolishStep::Update() {
    if (Pointer::Down()) {
        EnablePaint();
        m_mouseButtonDown = true;
    } else if (Pointer::Up()) {
        DisablePaint();
        m_mouseButtonDown = false;
    }
    if (m_isComplete) return;
    // A pointer already down when the step was set up doesn't count: InitWith clears the flag, and
    // it takes a fresh press to set it.
    if (Pointer::Held() && m_mouseButtonDown) {
        if (m_tutorial.Get()) m_tutorial->SetActive(false);
        engine::RaycastHit hit;
        const bool touching = SpongeTouchesIce(hit);
        SetTouching(touching);
        // The sponge's painter rubs the layer where the sponge meets the ice.
        if (engine::GameObject* p = m_paintable.Get(); touching && p && p->IsActiveInHierarchy())
            if (auto* sphere = p->GetComponent<engine::PaintSphere>()) sphere->PaintAt(hit);
    } else {
        SetTouching(false);
    }
}

void IcePolishStep::Reset() {
    Step::Reset();
    if (engine::ChannelCounter* c = m_channelCounter.Get()) {
        if (auto* tex = c->GetComponent<engine::PaintableTexture>()) tex->Clear();
        c->Recount();
    }
    // Set last, so that a change event raised by the clearing can't take the flag down again.
    m_isReset = true;
}

void IcePolishStep::Complete() {
    Step::Complete();
    m_isComplete = true;
    DisablePaint();
    // Update returns early from now on, so the listeners are told here that the rubbing has ended.
    OnPolishAction.Invoke(false);
    if (engine::ChannelCounter* c = m_channelCounter.Get())
        if (auto* mr = c->GetComponent<engine::MeshRenderer>())
            if (engine::Material* m = mr->GetMaterial()) {
                // The tween outlives this call, so it holds a reference and looks the renderer up
                // at each step in case it is gone by then.
                engine::Ref<engine::MeshRenderer> keep(mr);
                engine::Tween::Float(m->GetFloat("_UseCompleteMask"), 1.f, 0.3f, [keep](float v) {
                    if (engine::MeshRenderer* r = keep.Get())
                        if (engine::Material* mm = r->GetMaterial()) mm->SetFloat("_UseCompleteMask", v);
                });
            }
    if (RotateOnDrag* rod = rotateOnDrag.Get()) {
        engine::DOMoveY(rod->GetTransform(), m_finalMoveY, 0.3f);
        engine::DOScale(rod->GetTransform(), m_finalScale, 0.3f);
    }
}

}  // namespace Game

ENGINE_TYPE(Game::IcePolishStep, "Game.IcePolishStep", Game::Step) {
    t.Field("m_polishItem", &Game::IcePolishStep::m_polishItem);
    t.Field("m_pointA", &Game::IcePolishStep::m_pointA);
    t.Field("m_pointB", &Game::IcePolishStep::m_pointB);
    t.Field("m_lipFillerDrag", &Game::IcePolishStep::m_lipFillerDrag);
    t.Field("m_paintable", &Game::IcePolishStep::m_paintable);
    t.Field("m_finalMoveY", &Game::IcePolishStep::m_finalMoveY);
    t.Field("m_finalScale", &Game::IcePolishStep::m_finalScale);
    t.Field("m_maxChannelCounter", &Game::IcePolishStep::m_maxChannelCounter);
    t.Field("m_completeValue", &Game::IcePolishStep::m_completeValue);
    t.Field("rotationAmount", &Game::IcePolishStep::rotationAmount);
    t.Field("m_tutorial", &Game::IcePolishStep::m_tutorial);
}
