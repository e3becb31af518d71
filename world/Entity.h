#pragma once
// The root class of every object a level places and of every definition it carries. It holds
// what every object has: an id and a name from the level, a flag word, an optional transform, an
// optional attachment to a parent with a list of attached children, an optional binding to a
// level clip and the named properties read from the level. Objects are read with ReadRecord,
// then brought to life in two passes over the whole level: LoadProperties for every object, then
// FinishInit for every object.
#include "engine/core/Quat.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec3.h"
#include "world/EntityClipBinding.h"
#include "world/EntityParentLink.h"
#include "world/EntityProperty.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class DataReader;
class LevelClip;
class LevelTypeDesc;
class ObjectPath;
class PooledString;
class Stream;
class WritableStream;

using EntityPropertyArray = std::vector<EntityProperty>;

class Entity {
public:
    static constexpr uint32_t FlagPropertiesLoaded = 0x01;
    static constexpr uint32_t FlagInitialised = 0x02;
    static constexpr uint32_t FlagClipPlaying = 0x04;
    static constexpr uint32_t FlagClipLooping = 0x08;
    static constexpr uint32_t FlagEnabled = 0x10;
    static constexpr uint32_t FlagHidden = 0x40;
    // Only on high-tier devices (level property "onlyOnIpad2").
    static constexpr uint32_t FlagHighTierOnly = 0x80;

    // The placement of every entity without a transform.
    static const Vec3 ZeroVector;
    static const Quat IdentityRotation;
    static const Vec3 UnitScale;

    // Told of every entity as it goes, so that upper layers can drop the pointers they keep.
    static inline void (*goneHook)(const Entity* entity) = nullptr;

    explicit Entity(const LevelTypeDesc* typeRecord = nullptr);
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    virtual void LoadProperties();
    virtual void FinishInit();
    virtual void Update(uint32_t elapsedMs);
    virtual const Vec3* GetPosition() const;
    virtual const Quat* GetRotation() const;
    // The save record: flags, placement and attachment. Returns 1.
    virtual int Save(WritableStream& stream);
    // Reads a save record and applies it; false (logged, nothing applied) when it is cut short.
    virtual bool Load(Stream& stream);
    virtual const PooledString* GetTypeName() const;
    virtual const PooledString* GetClassName() const;
    // False when the object has no placement to give; the root always gives one.
    virtual bool GetPositionRotation(Vec3& outPosition, Quat& outRotation) const;
    virtual void PlaceMapIcon(int x, int y, float scale);
    virtual void SetEnabled(bool on);
    virtual bool IsEnabled() const;
    virtual bool IsAvailable() const;
    virtual void SetVisible(bool on);
    virtual void SetHidden(bool hidden);
    // Reads "DefaultEnabled", "DefaultVisible" and "onlyOnIpad2"; called by the subclasses'
    // LoadProperties.
    virtual void ReadStateProperties();
    virtual void BindClip(LevelClip* clip);
    virtual void BindClipById(int32_t clipId);
    virtual void SetClipPlaying(bool on);
    virtual void SetClipLooping(bool on);
    virtual void SetParent(Entity* parent);
    virtual void SetClipTime(uint32_t ms);
    virtual void SetClipRangeMs(uint32_t startMs, uint32_t endMs);
    virtual void SetClipFrame(uint32_t frame);
    virtual void SetClipRangeFrames(uint32_t startFrame, uint32_t endFrame);
    // Advances the clip time (looping or held at the end) and applies the transform and
    // property tracks.
    virtual void ApplyClip(uint32_t elapsedMs);
    // Clears the label and text values of the properties the clip drives, so that the first
    // keys set them anew. (Loading the animations that "Animation" keys name waits for the
    // animation cache's loading call.)
    virtual void PreloadClipAnimations();
    virtual int GetTypeIndex() const;
    virtual void SyncSceneNode(int flag);
    virtual void AddChild(Entity* child);
    virtual void RemoveChild(Entity* child);
    // Called after a clip key changed one of this object's property values.
    virtual void OnClipPropertyChanged(EntityProperty& property, uint32_t keyTimeMs);

    // Reads the level entity record into a freshly constructed entity. False (logged) when the
    // record is cut short or malformed.
    bool ReadRecord(DataReader& in);
    // Finds the properties that the clip's property tracks drive, here and in embedded objects
    // (each records its own); path holds the names of the enclosing properties and values.
    void BuildClipBindings(ObjectPath& path, LevelClip* clip);
    // Applies the bound property tracks at t.
    void ApplyPropertyTracks(uint32_t t);
    // Advances without looping and applies the keys without interpolation (skipping a movie).
    void StepClip(uint32_t elapsedMs);
    void SetTransform(const Vec3& position, const Quat& rotation, const Vec3& scale);
    void UpdateTransformFromParent();
    void FollowParentMotion();
    // World transform from the attachment, scene-node sync, then every child; nothing while
    // transforms are deferred.
    void PropagateTransform() { OnTransformChanged(false); }
    void OnTransformChanged(bool noChildren);
    // While on, transform changes do not propagate: the scene's finishing pass propagates once
    // from every root at its end.
    void SetTransformsDeferred(bool on) { transformsDeferred = on; }
    // Whether some entity's child list holds this one (through a parent link or AddChild).
    bool IsListed() const { return listedBy && !listedBy->empty(); }
    // Gives the entity a fresh id and names it "<base>_<that id>" in storage, which the caller
    // keeps alive as long as the entity.
    void SetUniqueName(PooledString& storage, const PooledString& baseName);
    void SetPruneProperties(bool on);
    // The embedded object that path names below this entity: property name, value label, and
    // so on in pairs.
    Entity* FindEmbeddedObject(std::span<const PooledString> path) const;

    // The process-wide object id counter: run-time ids lie above every record-header id.
    static uint32_t NextUniqueObjectId();
    static void RaiseIdCounter(uint32_t id);

    // Property getters: the first property whose name matches ignoring ASCII case. Callers
    // test HasProperty first; a getter that finds no value of a kind it reads leaves its
    // output unchanged and returns false.
    EntityProperty* FindProperty(const PooledString& name) const;
    // The first property whose name equals name ignoring the case of A to Z; null when none.
    EntityProperty* FindProperty(const char* name) const;
    bool HasProperty(const PooledString& name, uint32_t index = 0) const;
    bool GetIntProperty(const PooledString& name, int32_t& out, uint32_t index = 0) const;
    bool GetIntPropertyInto(const PooledString& name, int32_t& value, uint32_t index = 0) const;
    bool GetBoolProperty(const PooledString& name, bool& out, uint32_t index = 0) const;
    bool GetFloatProperty(const PooledString& name, float& out, uint32_t index = 0) const;
    bool GetLinkProperty(const PooledString& name, uint32_t& out, uint32_t index = 0) const;
    bool GetStringProperty(const PooledString& name, PooledString& out, uint32_t index = 0) const;
    bool GetVec2Property(const PooledString& name, float out[2], uint32_t index = 0) const;
    bool GetVec3Property(const PooledString& name, Vec3& out, uint32_t index = 0) const;
    bool GetColorProperty(const PooledString& name, float out[4], uint32_t index = 0) const;
    bool GetVec4Property(const PooledString& name, float out[4], uint32_t index = 0) const;
    uint32_t CountPropertiesDeep() const;
    uint32_t CountObjectPropertiesDeep() const;

    const PooledString* GetName() const { return name; }
    void SetName(const PooledString* newName) { name = newName; }
    int32_t GetId() const { return id; }
    void SetId(int32_t newId) { id = newId; }
    uint32_t GetFlags() const { return flags; }
    const std::vector<Entity*>* GetChildren() const { return children.get(); }
    EntityClipBinding* GetClipBinding() const { return clipBinding.get(); }
    EntityParentLink* GetParentLink() const { return parentLink.get(); }
    Transform* GetTransform() const { return transform.get(); }
    const Vec3& GetScale() const { return transform ? transform->scale : UnitScale; }
    const std::shared_ptr<EntityPropertyArray>& GetProperties() const { return properties; }
    uint32_t GetPropertyCount() const { return properties ? uint32_t(properties->size()) : 0; }
    bool GetPruneProperties() const { return pruneProperties; }
    const LevelTypeDesc* GetTypeRecord() const { return typeRecord; }

protected:
    Transform& EnsureTransform();

    const PooledString* name = nullptr;
    int32_t id = 0;
    std::unique_ptr<std::vector<Entity*>> children;
    uint32_t flags = 0;
    std::unique_ptr<EntityClipBinding> clipBinding;
    std::unique_ptr<EntityParentLink> parentLink;
    std::unique_ptr<Transform> transform;
    std::shared_ptr<EntityPropertyArray> properties;
    bool pruneProperties = true;
    bool transformsDeferred = false;
    const LevelTypeDesc* typeRecord = nullptr;

private:
    // The attachment update and the scene-node sync of this entity alone.
    void RefreshFromParent();
    bool ClosesCycle(const Entity* parent) const;
    // Whether some entity may hang below this one: a listed child, or a child taken off the list
    // that keeps its link. Without either, no link can close a cycle through this entity, and
    // the walks that look for one are skipped (a chain linked root first costs no walks).
    bool MayHaveDescendants() const { return (children && !children->empty()) || unlistedLinks; }
    // Whether target is this entity or is listed below it through the child lists.
    bool ListsBelow(const Entity* target) const;
    void EraseChildEntry(Entity* child);
    void DropLister(const Entity* lister);
    void PruneProperties();

    // The entities whose child lists hold this one, so that it leaves every list when it goes,
    // attached through a link or only listed. Null until the first list takes it.
    std::unique_ptr<std::vector<Entity*>> listedBy;
    bool unlistedLinks = false;
};
