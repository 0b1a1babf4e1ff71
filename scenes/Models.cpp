/*
 * Turns a JSON description of looks, cameras and sounds into checked lookup tables, then applies
 * them to a scene that has just been built. Parse does all the validation up front, so Dress works
 * from tables whose model names are already resolved to part lists. Dress takes one snapshot of
 * the engine's objects and makes three passes over it: parts, audio clips, then cameras. Wheels
 * and mirrored materials need updating each frame, so DressObject attaches WheelVisual and
 * MaterialMirror components, which do their work in LateUpdate. Sounds are synthesised from
 * formulas, and the clips are cached by name in the Models object.
 */
#include "Models.h"

#include <cctype>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "Content.h"
#include "DataReader.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonFile.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Time.h"
#include "platform/vehicle/CarController.h"

namespace scenes {

namespace {

using json = nlohmann::json;

// Adds the model-specific value types to DataReader. Callers pass the full dotted path of a value,
// such as "cameras.GamePlay.Rig.fov", so that an error can point at the exact entry.
struct Reader : DataReader {
    using DataReader::DataReader;

    glm::vec3 Vec3(const json &v, const std::string &key) const {
        return Triple(v, key, "must be [x, y, z]");
    }
    // Reads one part. Keys may come in any order and omitted ones keep the ModelPart defaults,
    // while an unknown key is an error, so a misspelt setting cannot pass unnoticed.
    ModelPart Part(const json &p, const std::string &key) const {
        Object(p, key);
        ModelPart part;
        for (auto it = p.begin(); it != p.end(); ++it) {
            const std::string k = key + "." + it.key();
            const json &v = *it;
            if (it.key() == "name") {
                part.name = String(v, k, "must be a text");
            } else if (it.key() == "shape") {
                static const std::map<std::string, fw::PrimitiveType> shapes{
                    {"box", fw::PrimitiveType::Box},
                    {"cylinder", fw::PrimitiveType::Cylinder},
                    {"sphere", fw::PrimitiveType::Sphere},
                    {"plane", fw::PrimitiveType::Plane}};
                part.shape = OneOf(v, k, shapes, "must be box, cylinder, sphere or plane");
            } else if (it.key() == "pos") {
                part.position = Vec3(v, k);
            } else if (it.key() == "size") {
                part.size = Vec3(v, k);
            } else if (it.key() == "rot") {
                part.rotation = Vec3(v, k);
            } else if (it.key() == "color") {
                part.color = Colour(v, k);
            } else if (it.key() == "texture") {
                part.texture = String(v, k, "must be a texture name");
            } else if (it.key() == "tint" || it.key() == "self") {
                (it.key() == "tint" ? part.tint : part.self) = Bool(v, k);
            } else if (it.key() == "wheel" || it.key() == "skin") {
                const bool wheel = it.key() == "wheel";
                // A value that is not a JSON integer, such as 2.0 or "2", becomes -1 and fails the
                // range check with the same message as a negative number. Since -1 is also the
                // field's "not set" mark, it can never come from the file.
                const long long n = v.is_number_integer() ? v.get<long long>() : -1;
                if (n < 0 || n > (wheel ? 3 : std::numeric_limits<int>::max()))
                    Fail(k, wheel ? "must be a wheel number 0 to 3"
                                  : "must be a material number from 0");
                (wheel ? part.wheel : part.skin) = static_cast<int>(n);
            } else {
                Fail(k, "is not a part setting");
            }
        }
        // Checked after the loop because the name and the self flag may come in either order. A
        // self part creates no child object, so it needs no name.
        if (part.name.empty() && !part.self)
            Fail(key, "needs a \"name\"");
        return part;
    }
    // Keeps the order of the list, which is also the order in which DressObject creates the
    // children. An empty list is accepted and adds nothing.
    std::vector<ModelPart> Parts(const json &v, const std::string &key) const {
        if (!v.is_array())
            Fail(key, "must be a list of parts");
        std::vector<ModelPart> out;
        for (std::size_t i = 0; i < v.size(); ++i)
            out.push_back(Part(v[i], Item(key, i)));
        return out;
    }
};

// "Name#" stands for Name0, Name1, ...; the "#" may sit inside ("Level#Field").
bool Matches(const std::string &pattern, const std::string &name) {
    // Only the first "#" is the placeholder; a later one would be part of the tail and has to
    // match literally.
    const std::size_t hash = pattern.find('#');
    if (hash == std::string::npos)
        return pattern == name;
    const std::string stem = pattern.substr(0, hash), tail = pattern.substr(hash + 1);
    // The <= demands at least one character for the "#", so "Tractor#" does not match plain
    // "Tractor". It also guarantees that stem and tail cannot overlap in the name, which keeps the
    // subtraction in the tail comparison from wrapping.
    if (name.size() <= stem.size() + tail.size() || name.compare(0, stem.size(), stem) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    // Every character between stem and tail must be a digit. For "Level#Field" against
    // "Level12Field" the stem is 5 long and the tail 5, so positions 5 and 6 are tested.
    for (std::size_t i = stem.size(); i < name.size() - tail.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Starts at the object itself and climbs through its parents, so the nearest controller wins. With
// none it returns null, and a WheelVisual given that stays still.
fw::CarController *CarAbove(fw::GameObject &o) {
    for (fw::GameObject *at = &o; at; at = at->parent())
        if (auto *c = at->GetComponent<fw::CarController>())
            return c;
    return nullptr;
}

// Everything is set in local space, so a part's numbers are relative to the object it hangs under,
// or to the target's own parent for a self part.
void Place(fw::GameObject &o, const ModelPart &p, bool scale) {
    o.transform().SetLocalPosition(p.position);
    o.transform().SetLocalRotation(fw::Transform::Euler(p.rotation));
    if (scale)
        o.transform().SetLocalScale(p.size);
}

// Applies the parts in list order. Each part either reshapes the target's own renderer or becomes
// a new child primitive, with an extra pivot object in between for a wheel.
void DressObject(fw::GameObject &target, const ModelUse &use) {
    for (const ModelPart &p : use.parts) {
        fw::Material m;
        // The object's tint replaces the colour only when the part asks for it and the use
        // supplies one; otherwise the part's own colour stands. One model can thus serve several
        // differently coloured objects while its untinted parts stay the same.
        m.color = p.tint && use.tint ? *use.tint : p.color;
        m.mainTexture = p.texture;
        if (p.self) {
            auto *r = target.GetComponent<fw::Renderer>();
            if (!r) {
                // A renderer of its own takes the part's look; a built one keeps its materials.
                r = target.AddComponent<fw::Renderer>();
                r->SetMaterial(m);
            }
            r->shape = p.shape;
            // This overwrites the target's own local position, rotation and scale, so settings
            // left out of a self part reset it to position 0, rotation 0 and size 1. The wheel and
            // skin settings are not looked at for a self part.
            Place(target, p, true);
            continue;
        }
        fw::GameObject *holder = &target;
        if (p.wheel >= 0) {
            // The pivot turns; the tyre under it lies on its side.
            holder = fw::GameObject::Create(p.name, &target);
            // Only the position goes on the pivot. WheelVisual replaces the pivot's rotation every
            // frame, so the tyre's fixed tilt and its scale must live on the child below.
            holder->transform().SetLocalPosition(p.position);
            auto *w = holder->AddComponent<WheelVisual>();
            w->car = CarAbove(target);
            w->wheel = p.wheel;
            // The size is a full width, so a tyre with x = 0.8 rolls as a wheel of radius 0.4.
            w->radius = p.size.x * 0.5f;
        }
        fw::Renderer *r =
            fw::Renderer::CreatePrimitive(p.shape, p.wheel >= 0 ? p.name + "Tyre" : p.name, holder);
        if (p.wheel >= 0) {
            r->transform().SetLocalRotation(fw::Transform::Euler({0.0f, 0.0f, 90.0f}));
            r->transform().SetLocalScale(p.size);
        } else {
            Place(r->gameObject(), p, true);
        }
        r->SetMaterial(m);
        if (p.skin >= 0) {
            auto *mirror = r->gameObject().AddComponent<MaterialMirror>();
            // The target's own renderer is preferred; one from its children is used only when it
            // has none.
            mirror->source = target.GetComponent<fw::Renderer>()
                                 ? target.GetComponent<fw::Renderer>()
                                 : target.GetComponentInChildren<fw::Renderer>(true);
            mirror->index = p.skin;
        }
    }
}

constexpr int kRate = 22050;
constexpr float kTau = 6.2831853f;

// Noise computed from the index alone: the same index gives the same value, so a clip comes out
// identical each time it is made. The low 16 bits are scaled to the range -1 to 1, with 0 giving
// -1 and 65535 giving 1.
float Hash(unsigned i) {
    i = (i ^ 61u) ^ (i >> 16);
    i *= 9u;
    i ^= i >> 4;
    i *= 0x27d4eb2du;
    i ^= i >> 15;
    return static_cast<float>(i & 0xffffu) / 32767.5f - 1.0f;
}

// The game's sounds, made in code so no sound file ships: a looping tune, the farm's ambience,
// typewriter clicks, firework bursts and a completion chime.
// How long each kind of made sound lasts; 0 for a kind there is none of.
float SynthSeconds(const std::string &kind) {
    // These lengths must agree with the ones in SynthSamples, because Synth announces the frame
    // count from here before any sample exists. The music is 32 beats of 0.3 s, or 9.6 s.
    static const std::map<std::string, float> seconds{{"music", 0.3f * 16 * 2},
                                                      {"ambience", 8.0f},
                                                      {"typing", 1.2f},
                                                      {"fireworks", 3.0f},
                                                      {"chime", 1.5f}};
    const auto it = seconds.find(kind);
    return it == seconds.end() ? 0.0f : it->second;
}

std::vector<float> SynthSamples(const std::string &kind) {
    std::vector<float> out;
    // Sizes the buffer and fills it with silence. Each branch calls it first, and the ones that
    // mix with += rely on starting from zero.
    auto seconds = [&](float s) { out.assign(static_cast<std::size_t>(s * kRate), 0.0f); };
    if (kind == "music") {
        // Semitones above 261.6 Hz, turned into a frequency by 2^(n/12); 12 therefore gives the
        // octave, 523.2 Hz. The 16 notes are played twice over the 32 beats.
        static const int notes[] = {0, 4, 7, 12, 7, 4, 2, 5, 9, 14, 9, 5, 0, 4, 7, 11};
        const float beat = 0.3f;
        seconds(beat * 16 * 2);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            const int n = static_cast<int>(t / beat);
            const float local = t - static_cast<float>(n) * beat;
            const float hz = 261.6f * std::exp2(static_cast<float>(notes[n % 16]) / 12.0f);
            // The envelope uses the time since the beat began, so each note starts at full level
            // and fades to about 17% by the end of its 0.3 s.
            const float env = std::exp(-local * 6.0f);
            // Integer division holds the bass for four beats: beats 4 to 7 all give index 4, whose
            // offset is 7 semitones. Its base of 65.4 Hz lies two octaves below the melody's. With
            // peaks of 0.25 and 0.15 the sum stays within 0.4.
            const float bass =
                0.15f * std::sin(kTau * 65.4f * std::exp2(notes[(n / 4 * 4) % 16] / 12.0f) * t);
            out[i] = 0.25f * env * std::sin(kTau * hz * t) + bass;
        }
    } else if (kind == "ambience") {
        seconds(8.0f);
        float low = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            // A simple low-pass filter: each sample moves only 2% of the way towards new noise,
            // which turns hiss into a low rumble. The state has to carry over from one sample to
            // the next.
            low += 0.02f * (Hash(static_cast<unsigned>(i)) - low);
            out[i] = 0.6f * low;
        }
    } else if (kind == "typing") {
        seconds(1.2f);
        for (int k = 0; k < 10; ++k) {
            const std::size_t at = static_cast<std::size_t>((0.12f * k + 0.03f * Hash(k)) * kRate);
            for (std::size_t j = 0; j < 400 && at + j < out.size(); ++j)
                out[at + j] += 0.5f * Hash(static_cast<unsigned>(at + j)) *
                               std::exp(-static_cast<float>(j) / 60.0f);
        }
    } else if (kind == "fireworks") {
        seconds(3.0f);
        for (int k = 0; k < 5; ++k) {
            // Bursts start at 0.2, 0.7, 1.2, 1.7 and 2.2 s and last 0.6 s, so neighbours overlap
            // by 0.1 s and are added together. The last ends at 2.8 s, inside the 3 s clip.
            const std::size_t at = static_cast<std::size_t>((0.2f + 0.5f * k) * kRate);
            for (std::size_t j = 0;
                 j < static_cast<std::size_t>(0.6f * kRate) && at + j < out.size(); ++j)
                out[at + j] += 0.6f * Hash(static_cast<unsigned>(at * 7 + j)) *
                               std::exp(-static_cast<float>(j) / (0.12f * kRate));
        }
    } else if (kind == "chime") {
        seconds(1.5f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            // Three sines sound together as a chord under one fading envelope. Dividing their sum
            // by 3 keeps the peak within 0.3.
            out[i] = 0.3f * std::exp(-t * 3.0f) *
                     (std::sin(kTau * 523.3f * t) + std::sin(kTau * 659.3f * t) +
                      std::sin(kTau * 784.0f * t)) /
                     3.0f;
        }
    }
    return out;
}

// Made when first played: the music alone is seconds of sines, too much for every start.
std::shared_ptr<fw::AudioClip> Synth(const std::string &kind, const std::string &name) {
    // The length is worked out without making any samples. The generator captures the kind by
    // value because it may run long after this call has returned.
    const auto frames = static_cast<std::size_t>(SynthSeconds(kind) * kRate);
    return fw::AudioClip::Generated(name, frames, 1, kRate, [kind] { return SynthSamples(kind); });
}

} // namespace

// Reads the models first, since scene entries refer to them by name, and the scenes last. The
// first invalid entry ends the parse with an error, so no half-filled Models is returned.
Models Models::Parse(const std::string &text, const std::string &fileName) {
    Reader r{fileName};
    json j;
    try {
        j = fw::ParseJsonText(text, fileName);
    } catch (const fw::JsonFileError &e) {
        // Rethrown as ContentError so that callers deal with one error type for both broken JSON
        // and bad settings.
        throw ContentError(e.what());
    }
    r.Object(j, "the top level");
    std::map<std::string, std::vector<ModelPart>> models;
    if (auto it = j.find("models"); it != j.end()) {
        r.Object(*it, "models", "must be an object of models");
        for (auto m = it->begin(); m != it->end(); ++m)
            models[m.key()] = r.Parts(*m, "models." + m.key());
    }
    Models out;
    if (auto cams = j.find("cameras"); cams != j.end()) {
        r.Object(*cams, "cameras", "must be an object of scenes");
        for (auto s = cams->begin(); s != cams->end(); ++s) {
            r.Object(*s, "cameras." + s.key(), "must be an object of objects");
            for (auto o = s->begin(); o != s->end(); ++o) {
                const std::string key = "cameras." + s.key() + "." + o.key();
                r.Object(*o, key);
                CameraView view;
                for (auto f = o->begin(); f != o->end(); ++f) {
                    const std::string k = key + "." + f.key();
                    if (f.key() == "depth") {
                        view.depth = r.Number(*f, k);
                    } else if (f.key() == "fov") {
                        // Both limits are excluded: 60 passes, while 1 and 179 themselves are
                        // refused.
                        if (!f->is_number() ||
                            !(f->get<float>() > 1.0f && f->get<float>() < 179.0f))
                            r.Fail(k, "must be degrees between 1 and 179");
                        view.fov = f->get<float>();
                    } else if (f.key() == "follow")
                        view.follow = r.String(*f, k, "must name an object");
                    else if (f.key() == "pos")
                        view.position = r.Vec3(*f, k);
                    else if (f.key() == "look_at")
                        view.lookAt = r.Vec3(*f, k);
                    else
                        r.Fail(k, "is not a camera setting (depth, fov, follow, pos or look_at)");
                }
                out.cameras_[s.key()][o.key()] = view;
            }
        }
    }
    if (auto snd = j.find("sounds"); snd != j.end()) {
        r.Object(*snd, "sounds", "must be an object of clip names");
        for (auto c = snd->begin(); c != snd->end(); ++c) {
            const std::string kind = c->is_string() ? c->get<std::string>() : "";
            // SynthSeconds doubles as the list of valid kinds: one it does not know has length 0
            // and is rejected here, so Synth is never asked for it later.
            if (SynthSeconds(kind) <= 0.0f)
                r.Fail("sounds." + c.key(), "must be music, ambience, typing, fireworks or chime");
            out.sounds_[c.key()] = kind;
        }
    }
    auto sc = j.find("scenes");
    // A file without scenes is valid; the cameras and sounds read above are still returned.
    if (sc == j.end())
        return out;
    r.Object(*sc, "scenes", "must be an object of scenes");
    for (auto s = sc->begin(); s != sc->end(); ++s) {
        r.Object(*s, "scenes." + s.key(), "must be an object of objects");
        for (auto o = s->begin(); o != s->end(); ++o) {
            const std::string key = "scenes." + s.key() + "." + o.key();
            ModelUse use;
            std::string model;
            // An entry takes one of three forms: a model name, an inline list of parts, or an
            // object with a model and an optional tint. Only the object form can set a tint.
            if (o->is_string()) {
                model = o->get<std::string>();
            } else if (o->is_array()) {
                use.parts = r.Parts(*o, key);
            } else if (o->is_object()) {
                for (auto f = o->begin(); f != o->end(); ++f)
                    if (f.key() != "model" && f.key() != "tint")
                        r.Fail(key + "." + f.key(), "is not a setting (model or tint)");
                if (!o->contains("model") || !(*o)["model"].is_string())
                    r.Fail(key + ".model", "must name a model");
                model = (*o)["model"].get<std::string>();
                if (o->contains("tint"))
                    use.tint = r.Colour((*o)["tint"], key + ".tint");
            } else {
                r.Fail(key, "must be a model name, a list of parts or {\"model\", \"tint\"}");
            }
            if (!model.empty()) {
                auto m = models.find(model);
                // Relies on Fail not returning, because the iterator is dereferenced right after.
                // The parts are then copied into the use, so they outlive the local table of
                // models.
                if (m == models.end())
                    r.Fail(key, "names the model '" + model + "', which models does not have");
                use.parts = m->second;
            }
            out.scenes_[s.key()][o.key()] = std::move(use);
        }
    }
    return out;
}

Models Models::Load(const std::filesystem::path &file) {
    // Only the bare file name goes into error messages, not the whole path.
    return Parse(ReadDataFile(file), file.filename().string());
}

std::filesystem::path Models::DefaultFile() {
    return fw::Paths::ContentDir() / "models.json";
}

// Returns a pointer into this object's own table, so it is valid only while the Models lives. Null
// means that the scene has no entries.
const std::map<std::string, ModelUse> *Models::Entries(const std::string &scene) const {
    auto it = scenes_.find(scene);
    return it == scenes_.end() ? nullptr : &it->second;
}

void Models::Dress(const std::string &scene) const {
    static const std::map<std::string, ModelUse> none;
    // A scene without entries gets an empty table instead of an early return, because the sound
    // and camera passes below must still run for it.
    const auto *entries = Entries(scene) ? Entries(scene) : &none;
    // The objects as built; the parts added below are not dressed again.
    std::vector<fw::GameObject *> built;
    // The sound and camera passes use this same list, so a new part that happens to share a name
    // with a camera entry is not picked up.
    for (const auto &o : fw::Engine::Get().objects())
        built.push_back(o.get());
    for (fw::GameObject *o : built) {
        // A name's own entry wins over a numbered one ("Tractor0" over "Tractor#").
        auto it = entries->find(o->name);
        if (it == entries->end())
            for (auto e = entries->begin(); e != entries->end(); ++e)
                if (Matches(e->first, o->name)) {
                    // The first matching pattern in the map's key order wins. "#" sorts before
                    // digits, so for "A12" the pattern "A#" is taken ahead of "A1#".
                    it = e;
                    break;
                }
        if (it != entries->end())
            DressObject(*o, it->second);
    }
    // Silent clips the builders made get their sound; one clip per name, shared.
    if (!sounds_.empty())
        for (fw::GameObject *o : built)
            for (fw::AudioSource *a : o->GetComponents<fw::AudioSource>())
                if (a->clip)
                    if (auto it = sounds_.find(a->clip->name()); it != sounds_.end()) {
                        // The cache is mutable so that this const method can fill it. It belongs
                        // to the Models object, so later scenes dressed by the same object reuse
                        // the clip instead of creating another.
                        auto &made = made_[it->first];
                        if (!made)
                            made = Synth(it->second, it->first);
                        a->clip = made;
                    }
    if (auto c = cameras_.find(scene); c != cameras_.end())
        for (const auto &[name, view] : c->second)
            for (fw::GameObject *o : built)
                if (o->name == name) {
                    auto *cam = o->GetComponent<fw::Camera>();
                    if (!cam)
                        cam = o->AddComponent<fw::Camera>();
                    // Depth is written even when the file leaves it out, giving 0, whereas the
                    // field of view of an existing camera is kept unless one was given.
                    cam->depth = view.depth;
                    if (view.fov)
                        cam->fieldOfView = *view.fov;
                    // The position must be set before look_at, since the direction to a point
                    // depends on where the object stands.
                    if (view.position)
                        o->transform().SetPosition(*view.position);
                    if (view.lookAt)
                        o->transform().LookAt(*view.lookAt);
                    if (!view.follow.empty())
                        for (fw::GameObject *f : built)
                            if (f->name == view.follow) {
                                // The local pose is reset after reparenting, so the object sits
                                // exactly on the one it follows, in place of any pos or look_at
                                // applied above. The first object with the name is used; if there
                                // is none, the object stays where it was.
                                o->SetParent(f, false);
                                o->transform().SetLocalPosition(glm::vec3(0.0f));
                                o->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
                                break;
                            }
                }
}

void WheelVisual::LateUpdate() {
    if (!car || !car->hasVehicle())
        return;
    // Dividing by 3.6 turns km/h into metres per second. At 36 km/h and a 0.02 s frame this is 10
    // * 0.02 = 0.2 m.
    const float metres = car->speed() / 3.6f * fw::Time::deltaTime;
    // Distance over radius is the angle in radians: 0.2 m on a 0.4 m wheel is 0.5, or about 28.6
    // degrees. The 0.05 floor prevents division by a zero radius, and fmod keeps the angle within
    // one turn so it does not lose precision as it grows.
    roll_ = std::fmod(roll_ + glm::degrees(metres / std::max(radius, 0.05f)), 360.0f);
    transform().SetLocalRotation(fw::Transform::Euler({roll_, car->WheelSteerAngle(wheel), 0.0f}));
}

// Checks the source each frame, so a later change of its material carries over. If either renderer
// is absent or the index is beyond the source's materials, the current look is kept.
void MaterialMirror::LateUpdate() {
    auto *own = GetComponent<fw::Renderer>();
    if (!own || !source || static_cast<std::size_t>(index) >= source->materialCount())
        return;
    const fw::Material want = source->materials()[static_cast<std::size_t>(index)];
    // Sets the material only when it differs, so an unchanged source causes no repeated
    // SetMaterial calls.
    if (!(own->material() == want))
        own->SetMaterial(want);
}

} // namespace scenes
