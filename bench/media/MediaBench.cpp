// Costs of the media nodes on the main thread: a particle system's step and its one-submission draw at
// battle-like particle counts, and a label's text change (font layout plus texture rebuild) against a draw of
// an unchanged label.
#include "plat/Label.h"
#include "plat/ParticleSystem.h"
#include "plat/Renderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Takes the batches and drops them, so only our side of drawing is measured.
class NullBackend : public plat::RenderBackend {
public:
    void drawTriangles(const plat::DrawState&, const plat::Rect*, const plat::Vertex*, int) override {}
};

// The cast yields null both for no backend and for one of another type, so either gets replaced,
// while a NullBackend already installed by an earlier benchmark stays.
void useNullBackend() {
    if (!dynamic_cast<NullBackend*>(plat::Renderer::getInstance().getBackend())) {
        plat::Renderer::getInstance().setBackend(std::make_unique<NullBackend>());
    }
}

// Hands back a system the caller owns one reference to and must release. It has already been
// stepped, so timing does not start from an empty system.
plat::ParticleSystem* fullSystem(int particles) {
    plat::ParticleSettings s;
    s.maxParticles = particles;
    s.life = 1.5f;
    s.lifeVar = 0.5f;
    s.angleVar = 180;
    s.speed = 80;
    s.speedVar = 20;
    s.gravity = plat::Vec2(0, -30);
    s.startSize = 20;
    s.endSize = 5;
    s.startSpinVar = 90;
    s.endSpin = 180;
    s.startColorVar = {0.2f, 0.2f, 0.2f, 0};
    // A fixed seed gives drand48 and its relatives the same sequence on every call.
    srand48(1);
    plat::ParticleSystem* system = plat::ParticleSystem::createWithSettings(s);
    // Keeps the system alive past any drain of the autorelease pool.
    system->retain();
    // 120 steps of 1/60 s make 2 s, which equals life plus lifeVar (1.5 + 0.5).
    for (int i = 0; i < 120; ++i)
        system->step(1.0f / 60); // run up to a steady population
    return system;
}

void BM_ParticleStep(benchmark::State& state) {
    plat::ParticleSystem* system = fullSystem(int(state.range(0)));
    for (auto _ : state)
        system->step(1.0f / 60);
    // Reports the count after the last step, because the benchmark argument only sets
    // maxParticles.
    state.counters["particles"] = system->getParticleCount();
    system->release();
}
BENCHMARK(BM_ParticleStep)->Arg(100)->Arg(1000)->Arg(5000);

// The system is not stepped inside the loop, so each frame draws the same particles and no
// simulation time is mixed in.
void BM_ParticleDraw(benchmark::State& state) {
    useNullBackend();
    plat::ParticleSystem* system = fullSystem(int(state.range(0)));
    plat::Renderer& renderer = plat::Renderer::getInstance();
    for (auto _ : state) {
        // beginFrame and endFrame belong to the measured work, so batching that is put off until
        // the end of the frame is counted too.
        renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
        system->visit(renderer, plat::Affine::identity());
        renderer.endFrame();
    }
    state.counters["particles"] = system->getParticleCount();
    system->release();
}
BENCHMARK(BM_ParticleDraw)->Arg(100)->Arg(1000)->Arg(5000);

// The counter rises before each use, so the label goes from "Score 0" to "Score 1", "Score 2" and
// so on, and no pass sets the text it already shows.
void BM_LabelTextChange(benchmark::State& state) {
    useNullBackend();
    plat::Label* label = plat::Label::create("Score 0", "Arial", 20);
    label->retain();
    plat::Renderer& renderer = plat::Renderer::getInstance();
    int n = 0;
    for (auto _ : state) {
        label->setString("Score " + std::to_string(++n));
        renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
        label->visit(renderer, plat::Affine::identity());
        renderer.endFrame();
    }
    label->release();
}
BENCHMARK(BM_LabelTextChange);

// The counterpart of BM_LabelTextChange with the same frame around it. The difference between the
// two results is roughly the price of changing the text.
void BM_LabelUnchangedDraw(benchmark::State& state) {
    useNullBackend();
    plat::Label* label = plat::Label::create("Score 12345", "Arial", 20);
    label->retain();
    plat::Renderer& renderer = plat::Renderer::getInstance();
    for (auto _ : state) {
        // Setting the same string again is deliberate: it includes the cost of a redundant call,
        // as when a score is written every frame without having changed.
        label->setString("Score 12345");
        renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
        label->visit(renderer, plat::Affine::identity());
        renderer.endFrame();
    }
    label->release();
}
BENCHMARK(BM_LabelUnchangedDraw);

} // namespace
