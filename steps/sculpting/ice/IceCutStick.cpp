/*
 * Slides the stick's body between its start offset and the local origin and keeps its particles in
 * step with that. Awake parks the body at the offset; PlayEnter moves it in and then starts the
 * particles, PlayOut moves it back and then stops them. The drag is switched separately through
 * EnableDrag and DisableDrag, so the caller decides when the finger counts.
 */
#include "steps/sculpting/ice/IceCutStick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

void IceCutStick::Awake() {
    if (engine::GameObject* body = m_stickRoot.Get())
        body->GetTransform()->SetLocalPosition(m_stickStartOffset);
    for (auto* p : GetGameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        m_particles.emplace_back(p);
    m_drag = GetGameObject()->GetComponentInChildren<IceSculptingDrag>(true);
}

void IceCutStick::RegisterOnDrag(std::function<void()> callback) {
    // The drag is looked up again, so registering also works before Awake has run.
    m_drag = GetGameObject()->GetComponentInChildren<IceSculptingDrag>(true);
    if (IceSculptingDrag* d = m_drag.Get()) {
        // One listener is kept at a time: a new registration replaces the old one.
        d->OnDragged.Clear();
        d->OnDragged.Add(std::move(callback));
    }
}

void IceCutStick::PlayEnter(std::function<void()> moveEnd) {
    engine::GameObject* body = m_stickRoot.Get();
    // The tween can outlive the stick, so the callback checks a reference; moveEnd runs even if
    // the stick is gone.
    engine::Ref<IceCutStick> self(this);
    auto done = [self, moveEnd = std::move(moveEnd)] {
        if (moveEnd) moveEnd();
        if (IceCutStick* s = self.Get()) s->PlayParticles();
    };
    // Without a body the callback runs at once, before PlayEnter returns.
    if (!body) {
        done();
        return;
    }
    engine::DOLocalMove(body->GetTransform(), engine::Vec3(0.f), 0.5f).OnComplete(done);
}

void IceCutStick::PlayOut() {
    engine::GameObject* body = m_stickRoot.Get();
    engine::Ref<IceCutStick> self(this);
    auto done = [self] {
        if (IceCutStick* s = self.Get()) s->StopParticles();
    };
    if (!body) {
        done();
        return;
    }
    engine::DOLocalMove(body->GetTransform(), m_stickStartOffset, 0.5f).OnComplete(done);
}

void IceCutStick::EnableDrag() {
    if (IceSculptingDrag* d = m_drag.Get()) d->disableDrag = false;
}

void IceCutStick::DisableDrag() {
    if (IceSculptingDrag* d = m_drag.Get()) d->disableDrag = true;
}

void IceCutStick::PlayParticles() {
    for (auto& p : m_particles)
        if (engine::ParticleSystem* ps = p.Get()) ps->Play();
}

void IceCutStick::StopParticles() {
    for (auto& p : m_particles)
        if (engine::ParticleSystem* ps = p.Get()) ps->Stop();
}

ENGINE_TYPE(IceCutStick, "IceCutStick", engine::Component) {
    t.Field("m_stickRoot", &IceCutStick::m_stickRoot);
    t.Field("m_stickStartOffset", &IceCutStick::m_stickStartOffset);
}
