// Unmoving renderers sharing a material are drawn as one merged mesh per material, look exactly as
// drawn one by one, and the picture follows every change of what was merged.

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/StaticBatch.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/PixelDiff.h"

namespace rr::test {
namespace {

// Draws one scene of eight mesh renderers with and without a StaticBatch over it, and compares the
// pictures pixel by pixel along with draw calls and triangles. SetUp builds the scene, and
// addBatch is a separate step so that a test can first draw it or set flags on it. Disabling or
// destroying the batch brings back drawing one by one, so each run makes its own picture to
// compare with. The parameterised test takes every entry of changes() through the same steps:
// batch, draw, change, one frame, draw, disable, draw.
Mesh colouredBox(Vec3 size, Color top) {
    Mesh m = makeBox(size);
    std::vector<Color> colors(m.vertexCount(), Color{1, 1, 1, 1});
    for (std::size_t i = 0; i < m.vertexCount(); ++i)
        if (m.vertices()[i].y > 0) colors[i] = top;
    m.setColors(colors);
    return m;
}

// A turned piece of scenery: three blocks of one shared material (one with vertex colours), two
// of another under a stretched, turned parent, one of its own colour and two see-through panes.
struct StaticBatchScene : RenderFixture {
    SceneObject* piece = nullptr;
    SceneObject* arm = nullptr;
    // Tests pick renderers by index, so the order in SetUp matters: stone is Wall, Pier, Step and
    // brass is Rail, Knob.
    std::vector<MeshRenderer*> stone, brass;
    MeshRenderer* lone = nullptr;
    std::shared_ptr<Material> stoneLook, brassLook;
    // Null until addBatch() has run.
    StaticBatch* batch = nullptr;

    // Each call makes a new material, so two looks are never shared, even with equal colours. It
    // is static so that the table in changes() can call it without a scene.
    static std::shared_ptr<Material> look(Color c, bool transparent = false) {
        auto m = std::make_shared<Material>();
        m->color = c;
        m->transparent = transparent;
        return m;
    }

    // The mesh moves into a pointer of its own, so blocks share materials but never meshes.
    // Position and angles are relative to the parent.
    MeshRenderer* block(const char* name, SceneObject* parent, Mesh mesh, std::shared_ptr<Material> m, Vec3 at,
                        Vec3 euler = {}) {
        SceneObject* o = engine.create(name, parent);
        o->transform().setLocalPosition(at);
        o->transform().setLocalEulerAngles(euler);
        return o->addComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), std::move(m));
    }

    void SetUp() override {
        RenderFixture::SetUp();
        addCamera({0, 6, -14}, {0, 1, 0});
        addSettings();
        addLight({50, 30, 0});
        addLight({20, -120, 0}, {0.5f, 0.6f, 1, 1}, 0.4f);
        stoneLook = look({0.8f, 0.75f, 0.6f, 1});
        brassLook = look({0.9f, 0.6f, 0.2f, 1});
        piece = engine.create("Piece");
        piece->transform().setPosition({0.5f, 0, 1});
        piece->transform().setLocalEulerAngles({0, 25, 0});
        stone.push_back(block("Wall", piece, makeBox({6, 1, 1}), stoneLook, {0, 0, 0}));
        stone.push_back(block("Pier", piece, colouredBox({1, 3, 1}, {0.2f, 0.4f, 1, 1}), stoneLook, {-2.5f, 2, 0}, {0, 30, 0}));
        stone.push_back(block("Step", piece, makeBox({2, 0.5f, 2}), stoneLook, {2.5f, 0.5f, -1}));
        arm = engine.create("Arm", piece);
        arm->transform().setLocalPosition({0, 3, 0});
        arm->transform().setLocalEulerAngles({0, 0, 20});
        // Under an uneven scale normals do not turn as positions do, so a merge that treated both
        // alike would shade the knob differently.
        arm->transform().setLocalScale({1.5f, 0.8f, 1});
        brass.push_back(block("Rail", arm, makeBox({4, 0.3f, 0.3f}), brassLook, {0, 0, 0}));
        brass.push_back(block("Knob", arm, makeSphere(0.5f, 10, 8), brassLook, {2, 0.5f, 0}));
        lone = block("Flag", piece, makeBox({0.8f, 0.6f, 0.1f}), look({0.9f, 0.1f, 0.1f, 1}), {0, 4.5f, -0.5f});
        // One material for both panes: they still count as two draw calls below, because
        // see-through renderers are not merged.
        auto glass = look({0.4f, 0.9f, 1, 0.5f}, true);
        block("Pane", piece, makeBox({1, 1, 0.05f}), glass, {-1, 1, -1});
        block("Pane", piece, makeBox({1.2f, 1, 0.05f}), glass, {1, 1, -1.2f});
    }

    // The batch sits somewhere else and turned: the merged meshes live in its space.
    void addBatch() {
        SceneObject* o = engine.create("Static");
        o->transform().setPosition({3, -1, 2});
        o->transform().setLocalEulerAngles({0, -40, 0});
        batch = o->addComponent<StaticBatch>();
        batch->add(*piece);
        // Lets a frame pass, so that callers look at the batch after its first update.
        frames(1);
    }
};

TEST_F(StaticBatchScene, RenderersSharingAMaterialDrawAsOneMeshAndLookTheSame) {
    const Image apart = draw();
    // A copy, because the later draws replace the renderer's figures.
    const Renderer::Stats before = renderer.lastFrame();
    EXPECT_EQ(before.drawCalls, 9) << "the sky and one call for each of the eight";

    addBatch();
    // Three stone and two brass. The flag has a material to itself and the panes are see-through,
    // so these three stay out.
    EXPECT_EQ(batch->sourceCount(), 5);
    EXPECT_EQ(batch->meshCount(), 2);
    const Image together = draw();
    EXPECT_EQ(renderer.lastFrame().drawCalls, 6) << "the sky, the stone, the brass, the flag, two panes";
    // Fewer calls but equal triangles: nothing is lost, and no source is drawn a second time
    // beside its merged mesh.
    EXPECT_EQ(renderer.lastFrame().triangles, before.triangles);
    EXPECT_EQ(differingPixels(apart, together), 0);

    // A tint of the shared material shows on the merged mesh.
    brassLook->color = {0.2f, 0.9f, 0.3f, 1};
    frames(1);
    const Image tinted = draw();
    EXPECT_GT(differingPixels(together, tinted), 200);
    batch->setEnabled(false);
    // No frame runs between disabling and drawing, so the renderers must be back at once. This
    // draw also supplies the count checked next.
    EXPECT_EQ(differingPixels(tinted, draw()), 0);
    EXPECT_EQ(renderer.lastFrame().drawCalls, 9) << "a disabled batch gives its renderers back";
    EXPECT_FALSE(log.contains("GL error"));
}

TEST_F(StaticBatchScene, SteadyFramesNeitherMergeAgainNorAllocate) {
    addBatch();
    const std::uint32_t version = stone[0]->mesh()->version();
    // The path starts with the object name given in addBatch(), so the two must stay in step.
    SceneObject* merged = engine.find("Static/Static Batch Mesh");
    ASSERT_NE(merged, nullptr);
    const std::uint32_t mergedVersion = merged->getComponent<MeshRenderer>()->mesh()->version();
    // Drawn once before counting, so that what the first draw sets up is not counted.
    draw();
    startCountingAllocations();
    frames(30);
    // Counting stops before the checks, so that allocations made by the test framework stay out of
    // the result.
    const long allocations = stopCountingAllocations();
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(merged->getComponent<MeshRenderer>()->mesh()->version(), mergedVersion);
    EXPECT_EQ(stone[0]->mesh()->version(), version);
}

TEST_F(StaticBatchScene, AMergedMeshIsABackdropWhenAllItTookIs) {
    // The flags are set before addBatch(), so the first merge already sees them.
    for (MeshRenderer* r : stone) r->backdrop = true;
    brass[0]->backdrop = true;  // but not the knob
    addBatch();
    // The merged meshes hang as children under the batch's own object.
    SceneObject& holders = batch->object();
    int backdrops = 0, meshes = 0;
    for (int i = 0; i < holders.childCount(); ++i)
        if (auto* r = holders.child(i)->getComponent<MeshRenderer>(); r && r->enabled()) {
            ++meshes;
            backdrops += r->backdrop;
        }
    EXPECT_EQ(meshes, 2);
    // All three stone blocks are backdrops, but just one of the two brass ones, so a single flag
    // must not mark the whole merged mesh.
    EXPECT_EQ(backdrops, 1) << "the stone only";
}

TEST_F(StaticBatchScene, DestroyingTheBatchGivesItsRenderersBack) {
    const Image apart = draw();
    addBatch();
    // The merged meshes go with their parent object. The batch pointer must not be used after
    // this.
    engine.destroy(&batch->object());
    frames(1);
    EXPECT_EQ(differingPixels(apart, draw()), 0);
    EXPECT_EQ(renderer.lastFrame().drawCalls, 9);
}

// Each change to something merged: after the next frame the batched picture equals the picture of
// the same scene drawn renderer by renderer, and differs from the picture before the change (so a
// batch that kept its old meshes would fail).
struct Change {
    const char* name;
    std::function<void(StaticBatchScene&)> apply;
    bool shows = true;  ///< the picture changes (moving the batch itself must not change it)
    // GoogleTest finds this by its name and prints the entry's name for a failing parameter
    // instead of its raw bytes.
    friend void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }
};

// The scene brings SetUp and the helpers, the interface brings GetParam().
struct StaticBatchChange : StaticBatchScene, ::testing::WithParamInterface<Change> {};

TEST_P(StaticBatchChange, ThePictureFollowsIt) {
    addBatch();
    const Image before = draw();
    GetParam().apply(*this);
    frames(1);
    const Image batched = draw();
    if (GetParam().shows)
        EXPECT_GT(differingPixels(before, batched), 50) << "the change shows";
    else
        EXPECT_EQ(differingPixels(before, batched), 0);
    // Switched off without another frame, so both pictures show the same state of the scene and
    // any differing pixel comes from merging.
    batch->setEnabled(false);
    const Image apart = draw();
    EXPECT_EQ(differingPixels(batched, apart), 0);
}

std::vector<Change> changes() {
    return {
        {"RendererDisabled", [](StaticBatchScene& s) { s.stone[0]->setEnabled(false); }},
        {"ObjectDeactivated", [](StaticBatchScene& s) { s.arm->setActive(false); }},
        {"ObjectDestroyed", [](StaticBatchScene& s) { s.engine.destroy(&s.stone[2]->object()); }},
        {"ChildMoved", [](StaticBatchScene& s) { s.stone[1]->transform().setLocalPosition({-1.5f, 2.5f, -1}); }},
        {"ParentTurned", [](StaticBatchScene& s) { s.piece->transform().setLocalEulerAngles({0, -10, 0}); }},
        {"BatchMoved", [](StaticBatchScene& s) { s.batch->transform().setPosition({0, 0, 0}); }, false},
        {"OwnMaterial", [](StaticBatchScene& s) { s.brass[1]->material().color = {0.1f, 0.2f, 0.9f, 1}; }},
        {"MaterialSeeThrough", [](StaticBatchScene& s) {
             // The wall leaves the stone group here, both by changing its material and by becoming
             // see-through.
             auto glass = StaticBatchScene::look({1, 1, 1, 0.2f}, true);
             s.stone[0]->setSharedMaterial(glass);
         }},
        {"MeshReshaped", [](StaticBatchScene& s) {
             // The mesh object stays the same and just its vertices change, so comparing mesh
             // pointers would miss it; MeshSwapped covers a new pointer.
             s.stone[2]->mesh()->setVertices(makeBox({2, 2.5f, 2}).vertices());
         }},
        {"MeshSwapped", [](StaticBatchScene& s) { s.brass[0]->setMesh(std::make_shared<Mesh>(makeBox({4, 1, 1}))); }},
    };
}

// The entry's name becomes the end of the test name, so names must be unique and hold just
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Merged, StaticBatchChange, ::testing::ValuesIn(changes()),
                         [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

} // namespace
} // namespace rr::test
