#include "engine/render/Shaders.h"

#include "engine/render/GlProgram.h"

namespace rr::gl {

namespace {

// highp throughout the fragment stage: flat normals from dFdx/dFdy come out NaN at mediump on
// some drivers.
const char* const kMeshVertex = R"(#version 300 es
in vec3 aPosition;
in vec4 aColor;
in vec2 aUv;
uniform mat4 uModelView;
uniform mat4 uProjection;
out highp vec3 vViewPosition;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 p = uModelView * vec4(aPosition, 1.0);
    vViewPosition = p.xyz;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uProjection * p;
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision highp float;
in highp vec3 vViewPosition;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uUnlit;
uniform float uOpaque;
uniform float uUseTexture;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uLightDirection[2];
uniform vec3 uLightColor[2];
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogOn;
out vec4 fragColor;
void main() {
    vec3 n = normalize(cross(dFdx(vViewPosition), dFdy(vViewPosition)));
    if (dot(n, vViewPosition) > 0.0) n = -n;
    vec4 base = vColor * uColor;
    if (uUseTexture > 0.5) base *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    vec3 light = uAmbient;
    for (int i = 0; i < 2; ++i) light += uLightColor[i] * max(dot(n, uLightDirection[i]), 0.0);
    vec3 rgb = mix(base.rgb * light, base.rgb, uUnlit) + base.rgb * uEmission;
    float fog = clamp((uFogRange.y - length(vViewPosition)) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    rgb = mix(rgb, mix(uFogColor, rgb, fog), uFogOn);
    fragColor = vec4(rgb, max(base.a, uOpaque));
}
)";

const char* const kSkyVertex = R"(#version 300 es
out float vHeight;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uBottom.rgb, uTop.rgb, clamp(vHeight, 0.0, 1.0)), 1.0);
}
)";

const char* const kWorldVertex = R"(#version 300 es
in vec3 aPosition;
in vec4 aColor;
in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uView;
out highp float vDistance;
out vec4 vColor;
out vec2 vUv;
void main() {
    vDistance = length((uView * vec4(aPosition, 1.0)).xyz);
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kWorldFragment = R"(#version 300 es
precision highp float;
in highp float vDistance;
in vec4 vColor;
in vec2 vUv;
uniform int uMode;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogOn;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 1) {
        c *= texture(uTexture, vUv);
    } else if (uMode == 2) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= clamp((1.0 - r) * 3.0, 0.0, 1.0);
    }
    if (c.a <= 0.002) discard;
    float fog = clamp((uFogRange.y - vDistance) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    c.rgb = mix(c.rgb, mix(uFogColor, c.rgb, fog), uFogOn);
    fragColor = c;
}
)";

const char* const kUiVertex = R"(#version 300 es
in vec3 aPosition;
in vec4 aColor;
in vec2 aUv;
uniform vec2 uScreen;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec2 vUv;
uniform float uUseTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uUseTexture > 0.5) c *= texture(uTexture, vUv);
    fragColor = c;
}
)";

} // namespace

bool Programs::build(std::string& error) {
    destroy();
    mesh.id = buildProgram("mesh", kMeshVertex, kMeshFragment, error);
    if (!mesh.id) return false;
    GLuint p = mesh.id;
    mesh.modelView = glGetUniformLocation(p, "uModelView");
    mesh.projection = glGetUniformLocation(p, "uProjection");
    mesh.color = glGetUniformLocation(p, "uColor");
    mesh.emission = glGetUniformLocation(p, "uEmission");
    mesh.unlit = glGetUniformLocation(p, "uUnlit");
    mesh.opaque = glGetUniformLocation(p, "uOpaque");
    mesh.useTexture = glGetUniformLocation(p, "uUseTexture");
    mesh.texture = glGetUniformLocation(p, "uTexture");
    mesh.ambient = glGetUniformLocation(p, "uAmbient");
    mesh.lightDirection = glGetUniformLocation(p, "uLightDirection");
    mesh.lightColor = glGetUniformLocation(p, "uLightColor");
    mesh.fogColor = glGetUniformLocation(p, "uFogColor");
    mesh.fogRange = glGetUniformLocation(p, "uFogRange");
    mesh.fogOn = glGetUniformLocation(p, "uFogOn");

    sky.id = buildProgram("sky", kSkyVertex, kSkyFragment, error);
    if (!sky.id) return false;
    sky.top = glGetUniformLocation(sky.id, "uTop");
    sky.bottom = glGetUniformLocation(sky.id, "uBottom");

    world.id = buildProgram("world", kWorldVertex, kWorldFragment, error);
    if (!world.id) return false;
    p = world.id;
    world.viewProjection = glGetUniformLocation(p, "uViewProjection");
    world.view = glGetUniformLocation(p, "uView");
    world.mode = glGetUniformLocation(p, "uMode");
    world.texture = glGetUniformLocation(p, "uTexture");
    world.fogColor = glGetUniformLocation(p, "uFogColor");
    world.fogRange = glGetUniformLocation(p, "uFogRange");
    world.fogOn = glGetUniformLocation(p, "uFogOn");

    ui.id = buildProgram("ui", kUiVertex, kUiFragment, error);
    if (!ui.id) return false;
    ui.screen = glGetUniformLocation(ui.id, "uScreen");
    ui.useTexture = glGetUniformLocation(ui.id, "uUseTexture");
    ui.texture = glGetUniformLocation(ui.id, "uTexture");

    // Every sampler reads texture unit 0.
    for (auto [id, loc] : {std::pair{mesh.id, mesh.texture}, std::pair{world.id, world.texture},
                           std::pair{ui.id, ui.texture}}) {
        glUseProgram(id);
        glUniform1i(loc, 0);
    }
    glUseProgram(0);
    return true;
}

void Programs::destroy() {
    for (GLuint id : {mesh.id, sky.id, world.id, ui.id})
        if (id) glDeleteProgram(id);
    forget();
}

} // namespace rr::gl
