#pragma once
// The repeat-customer store: regular customers' finished pieces, kept so the customer can come back with
// the piece damaged for a repair, and what a repair visit needs of the stored piece.

#include <memory>
#include <string>
#include <vector>

#include "steps/sculpting/clay/RepeatCustomerDB.h"

class SnapReceiver;
class SculptableMesh;

namespace Game {
class Level;
}
namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine

class RepairSculptureUtility {
public:
    static inline bool DebugRepeatCustomer = false;
    static inline const std::vector<std::string> DeformableTags = {"Hair", "Mustache", "LeftEar", "RightEar",
                                                                   "Chin"};

    // Loaded from the data folder on first use and kept for the run.
    static RepeatCustomerDB& SculptDB();
    // The next use reads the file again (a relaunch); Reset starts from an empty store without reading.
    static void Forget();
    static void Reset();

    static int RepeatCustomerCount() { return SculptDB().historyCount; }
    static int RepeatCustomerNextId() { return SculptDB().historyCount + 1; }
    static bool RepeatCustomerReady();
    static RepeatCustomerData* GetRepeatCustomerData();
    static std::vector<RepeatCustomerBodyData> RepeatCustomerAllBody();
    static void RepeatCustomerAddData(RepeatCustomerData data);
    // The returning customer's visit is over: the stored piece is dropped.
    static void FinishRepeatCustomer();

    static bool CanRecordRegularCustomer() { return canRecordRegularCustomer; }
    static void SetCanRecordRegularCustomer(bool on);

    // The parts the player puts back (at most three, never the body or a glow part) and the others.
    static std::vector<RepeatCustomerBodyData> RepeatCustomerMissBody();
    static std::vector<RepeatCustomerBodyData> RepeatCustomerHitBody();

    // The parts sitting on the piece's receivers, as stored: bundle, pose, and the reshaped parts' meshes
    // saved into meshFolder (none saved when it is empty).
    static std::vector<RepeatCustomerBodyData> DescribeParts(engine::GameObject* piece,
                                                             const std::string& meshFolder);
    // Saves a regular customer's finished piece: head mesh, paint and the deformable parts' meshes.
    static bool RecordPiece(engine::GameObject* piece, const std::string& levelName, int levelIndex,
                            const std::string& levelResource);
    // The returning customer's piece, rebuilt under root from its stored files: damaged by a blot and
    // missing the parts the player puts back. None without a stored record or a piece template.
    static engine::GameObject* RebuildSculpture(Game::Level* level, engine::GameObject* root);
    // The blot on the head, under its nearest "HeadLocator"; none when there is none.
    static engine::GameObject* AddSculptDecal(SculptableMesh* mesh);
    // The blot resource's name for a number (1 to 4).
    static std::string DecalName(int n);
    // A kept part back on its receiver under root, posed as it sat on the finished piece and wearing the
    // head's clay; its stored mesh is read only from inside meshFolder. None without receiver or bundle.
    static engine::GameObject* PlaceKeptPart(engine::GameObject* root, const RepeatCustomerBodyData& part,
                                             const std::shared_ptr<engine::Material>& clay,
                                             const std::string& meshFolder);
    // A new copy of a stored part from its bundle, or none (logged).
    static engine::GameObject* LoadModel(const RepeatCustomerBodyData& part);
    // The nearest "HeadLocator" among t and its ancestors.
    static engine::Transform* FindHeadLocator(engine::Transform* t);
    static std::string GetRandomText();
    // On a repair visit, a part snapped to its receiver lands exactly where it was on the finished piece.
    static void ResetModelPosition(SnapReceiver* receiver);

    static inline const std::vector<std::string> Complaints = {
        "@I dropped it, can you fix it?", "@I sat on it, please fix my sculpture!",
        "@My dog likes it too much, please fix it!", "@I left it too long in the sun!",
        "@A piano dropped on it, can you fix it?"};

private:
    static inline bool canRecordRegularCustomer = false;
};
