/*
 * Assembles the shop in one pass: camera, lights, stand and preview cars, then the canvas and
 * sounds, and last the two behaviours. buildShopScene gathers the objects and pictures made along
 * the way and hands them to ShopController as plain fields. ShopController and ShopAdManager are
 * each given the other's object. The order matters: the canvas needs both of those objects, and
 * the controller needs the finished canvas, preview and sounds.
 */
#include "game/scenes/ShopScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/scenes/CarModels.h"
#include "game/scenes/Icons.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SceneArt.h"
#include "game/scenes/ShopCanvas.h"
#include "game/scenes/ShopCarPictures.h"
#include "game/scenes/ShopIcons.h"
#include "game/scenes/UiKit.h"
#include "game/services/DebugMode.h"
#include "game/shop/ShopAdManager.h"
#include "game/shop/ShopController.h"
#include "game/vehicle/CarController.h"

namespace rr {

namespace {

namespace pal = palette;

// The preview cars are the game's models at five times their size, so the swap's world-x marks
// (30 out, -3 in) read as a short, quick slide across the top of the screen.
constexpr float kPreviewScale = 5;
// Works out to -2.5, which is also the height the stand's top is built to.
constexpr float kWheelBase = -0.5f * kPreviewScale;  // the models' wheels touch y = -0.5 at scale 1

void buildCameraAndLights(Engine& e) {
    SceneObject* cam = e.create("Main Camera");
    cam->setTag("MainCamera");
    // Looks down past the car so it stands in the upper third, above the shop panel.
    cam->transform().setPosition({0, 6, -30});
    // Over the 30 units to z 0 the view axis drops 30 * tan(27.4°), about 15.6, and so passes near
    // y -9.6, well below the wheels at -2.5. Changing the distance or the pitch alone moves the
    // car on the screen.
    cam->transform().setEulerAngles({27.4f, 0, 0});
    auto* camera = cam->addComponent<Camera>();
    camera->fieldOfView = 60;
    camera->skyTop = pal::skyTop;
    camera->skyBottom = pal::skyBottom;

    auto* settings = e.create("Render Settings")->addComponent<RenderSettings>();
    settings->ambient = pal::ambient;
    settings->fog = false;

    SceneObject* sun = e.create("Directional Light");
    sun->transform().setEulerAngles({40, -35, 0});
    auto* light = sun->addComponent<DirectionalLight>();
    light->color = pal::sun;
    light->intensity = 0.7f;
    // Yaw 150 is nearly opposite the sun's -35, so this light softens the side the sun leaves
    // dark, at about a third of its strength (0.25 against 0.7).
    SceneObject* fill = e.create("Fill Light");
    fill->transform().setEulerAngles({30, 150, 0});
    auto* fillLight = fill->addComponent<DirectionalLight>();
    fillLight->color = pal::fill;
    fillLight->intensity = 0.25f;
}

// A round two-tier stand under the cars; it stays still while the cars turn on it.
void buildStand(Engine& e, SceneArt& art) {
    SceneObject* stand = e.create("Stand");
    const float top = kWheelBase;
    SceneObject* base = e.create("Base", stand);
    // For cylinders centred on their origin, the base spans y -4.0 to -2.8 and the plate -2.9 to
    // -2.5. The 0.1 overlap leaves no gap between the tiers, and the plate's top meets the wheels.
    base->transform().setLocalPosition({0, top - 0.9f, 0});
    base->addComponent<MeshRenderer>(art.mesh("shopStandBase", [] { return makeCylinder(7.4f, 1.2f, 40); }),
                                     art.plain(pal::roadEdge));
    SceneObject* plate = e.create("Plate", stand);
    plate->transform().setLocalPosition({0, top - 0.2f, 0});
    plate->addComponent<MeshRenderer>(art.mesh("shopStandPlate", [] { return makeCylinder(6.6f, 0.4f, 40); }),
                                      art.plain(pal::kerbLight));
}

// Returns the parent of the car models. Its children must stay in car index order, because
// buildShopScene takes child(car) as the model for that car's pictures.
SceneObject* buildPreview(Engine& e, SceneArt& art) {
    SceneObject* preview = buildCarModels(e, art);
    preview->setName("Preview");
    preview->transform().setLocalScale({kPreviewScale, kPreviewScale, kPreviewScale});
    // The game's car-model controller follows the car body; on the stand the shop moves the cars.
    if (auto* follow = preview->getComponent<CarController>()) follow->setEnabled(false);
    return preview;
}

// Returns the music object and hands back the effects object through sounds, so the caller can
// give both to the controller. The three effects are separate sources on one object.
SceneObject* buildSounds(Engine& e, SceneArt& art, SceneObject*& sounds) {
    SceneObject* music = e.create("ShopMusic");
    music->addComponent<AudioSource>(art.clip("music"), 0.45f, true);
    sounds = e.create("ShopSounds");
    sounds->addComponent<AudioSource>(art.clip("purchase"), 0.9f);
    sounds->addComponent<AudioSource>(art.clip("equip"), 0.8f);
    sounds->addComponent<AudioSource>(art.clip("click"), 0.8f);
    return music;
}

} // namespace

ObjectHandle buildShopScene(Engine& engine, SceneArt& art) {
    // Comes before any lookup by name, since the library returns null for a picture that has not
    // been added yet.
    art.paintSprites();
    UiKit kit{engine, art};
    const DebugMode* debug = engine.service<DebugMode>();
    // The service is optional; without it the debug panel is not activated.
    const bool debugOn = debug && debug->on;

    buildCameraAndLights(engine);
    buildStand(engine, art);
    SceneObject* preview = buildPreview(engine, art);

    // Both objects start out empty. The canvas needs their pointers for its buttons, while the
    // controller added later needs the parts of that canvas.
    SceneObject* logic = engine.create("ShopLogic");
    SceneObject* adObject = engine.create("ShopAdManager");
    const ShopCanvasParts screen = buildShopCanvas(kit, logic, adObject);
    if (debugOn) screen.debug->setActive(true);

    SceneObject* sounds = nullptr;
    SceneObject* music = buildSounds(engine, art, sounds);

    // Behaviours go on last, once every object they look up exists.
    auto* shop = logic->addComponent<ShopController>();
    shop->musicObject = music;
    shop->soundsObject = sounds;
    shop->shopAds = adObject;
    shop->networkDialog = screen.networkDialog;
    shop->currentGem = screen.gemText;
    shop->unlockImage = art.sprites.find(shopIcon::unlock);
    shop->lockImage = art.sprites.find(shopIcon::lock);
    shop->selectImage = art.badge(icon::check, pal::uiGreen, pal::white);
    shop->previewObject = preview;
    // The indices follow the order in ShopCanvasParts: normal, unique, special. The tabs use the
    // same order, so reordering one means reordering the other.
    shop->normalGroup = screen.list[0];
    shop->uniqueGroup = screen.list[1];
    shop->specialGroup = screen.list[2];
    shop->purchaseButton = screen.purchase;
    shop->videoButton = screen.watchVideo;
    shop->playButton = screen.play;
    shop->equipButton = screen.equip;
    shop->buttonImage = entryBackgrounds(art);
    shop->tabs = screen.tabs;
    shop->entries = screen.entries;
    shop->purchaseCaption = screen.purchaseCaption;
    shop->purchaseShine = screen.purchaseShine;
    // Stops at the shorter of the two counts. With 12 shop cars but 10 models, cars 10 and 11
    // would keep their default sprite fields and no missing child would be read.
    for (int car = 0; car < kShopCarCount && car < preview->childCount(); ++car) {
        const CarPicturePair pictures = carPictures(art, *preview->child(car), car);
        shop->carUnlockedSprite[static_cast<std::size_t>(car)] = pictures.owned;
        shop->carLockedSprite[static_cast<std::size_t>(car)] = pictures.locked;
    }

    auto* ads = adObject->addComponent<ShopAdManager>();
    ads->shopLogic = logic;
    return logic->handle();
}

} // namespace rr
