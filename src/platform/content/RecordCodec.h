#pragma once
// Plain records as designer values: a struct whose fields content writes as one JSON object,
// each field with any type a component field may have (references and templates included).
//
//   struct Wave { TemplateRef m_Prefab; Ref<Place> m_Place; int iCount = 10; };
//   template <> struct Codec<Wave> : RecordCodec<Wave> {
//       static const RecordFields<Wave>& Fields() {
//           static const RecordFields<Wave> f{RecordField("m_Prefab", &Wave::m_Prefab),
//                                             RecordField("m_Place", &Wave::m_Place),
//                                             RecordField("iCount", &Wave::iCount)};
//           return f;
//       }
//   };
//
// A field the object leaves out keeps the record's default; an unknown key or a value of the
// wrong type is an error at its own pointer. The references inside are resolved from the
// component's object, like a component field's, and checked for dangling targets.
#include <string>
#include <vector>

#include "Registry.h"

namespace horde {

template <class R>
struct RecordFieldInfo {
    std::string name;
    std::function<Setter<R>(const Json&, const CompileContext&)> compile;
    std::function<Json(const R&)> write;
    std::function<void(const Json&, std::vector<RefTarget>&)> refs;  // empty: no references
};

template <class R>
using RecordFields = std::vector<RecordFieldInfo<R>>;

template <class R, class M>
RecordFieldInfo<R> RecordField(std::string name, M R::*member) {
    RecordFieldInfo<R> f;
    f.name = std::move(name);
    f.compile = [member](const Json& j, const CompileContext& ctx) -> Setter<R> {
        Setter<M> s = Codec<M>::Compile(j, ctx);
        if (!s)
            return nullptr;
        return [member, s = std::move(s)](R& r, Object* self, const RefResolver& res) {
            s(r.*member, self, res);
        };
    };
    f.write = [member](const R& r) { return Codec<M>::Write(r.*member); };
    if constexpr (kHasRefs<M>)
        f.refs = [](const Json& j, std::vector<RefTarget>& out) { Codec<M>::Refs(j, out); };
    return f;
}

// The codec of a record; the specialisation derives from it and adds `Fields()`.
template <class R>
struct RecordCodec {
    static const RecordFieldInfo<R>* FindField(const std::string& key) {
        for (const RecordFieldInfo<R>& f : Codec<R>::Fields())
            if (f.name == key)
                return &f;
        return nullptr;
    }
    static std::string FieldNames() {
        std::string names;
        for (const RecordFieldInfo<R>& f : Codec<R>::Fields())
            names += (names.empty() ? "" : ", ") + f.name;
        return names;
    }
    static Setter<R> Compile(const Json& j, const CompileContext& ctx) {
        if (!j.is_object())
            return ctx.Error("expected a record object, got " + JsonTypeName(j)), nullptr;
        std::vector<Setter<R>> setters;
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const CompileContext at = ctx.At(it.key());
            const RecordFieldInfo<R>* f = FindField(it.key());
            if (!f) {
                at.Error("unknown field (" + FieldNames() + ")");
                ok = false;
                continue;
            }
            Setter<R> s = f->compile(it.value(), at);
            ok = ok && s;
            setters.push_back(std::move(s));
        }
        if (!ok)
            return nullptr;
        // The whole record is replaced: what the object leaves out takes its default.
        return [setters = std::move(setters)](R& r, Object* self, const RefResolver& res) {
            r = R{};
            for (const Setter<R>& s : setters)
                s(r, self, res);
        };
    }
    static Json Write(const R& r) {
        Json out = Json::object();
        for (const RecordFieldInfo<R>& f : Codec<R>::Fields())
            out[f.name] = f.write(r);
        return out;
    }
    static void Refs(const Json& j, std::vector<RefTarget>& out) {
        if (!j.is_object())
            return;
        for (auto it = j.begin(); it != j.end(); ++it)
            if (const RecordFieldInfo<R>* f = FindField(it.key()); f && f->refs) {
                const size_t first = out.size();
                f->refs(it.value(), out);
                for (size_t k = first; k < out.size(); ++k)
                    out[k].at = PointerAppend("", it.key()) + out[k].at;
            }
    }
};

}  // namespace horde
