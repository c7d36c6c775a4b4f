/*
 * Keeps the tables that turn the texture and mesh numbers used by particles into resource records,
 * together with pointers to the two managers for those resources. A record's position in its table
 * is its number, so the order of the entries is data that other code depends on. The lookup
 * functions check the number and hand out a pointer into the table itself, which lets a handle
 * kept in a record be seen by whoever asks for the same number later. The drawing pass takes this
 * path for each particle it draws, from TextureIndex through GetParticleTexture to the record's
 * handle.
 */
#include "effects/ParticleResource.h"

namespace {

// Borrowed, not owned: nothing here creates or deletes the manager, so whoever sets it must keep
// it alive while particle code can still fetch it. Null until the first
// SetParticleResourceManagers call.
CTextureManager* gTextureManager = nullptr;
// Held on the same terms as the texture manager and replaced in the same call, so the two pointers
// always come from one caller.
CModelCache* gModelCache = nullptr;

}  // namespace

// Every record by index; numbered files of one run follow each other.
ParticleResource gParticleTextures[PARTICLE_TEXTURE_COUNT] = {
    {}, {"point.ink"}, {"bolt.ink"}, {"blast01.ink"}, {"blast02.ink"}, {"blast03.ink"}, {"blast04.ink"},
    {"blast05.ink"}, {"blast06.ink"}, {"blast07.ink"}, {"blast08.ink"}, {"blast09.ink"}, {"shadow02.ink"},
    {"shdosq02.ink"}, {"glowbllA.ink"}, {"resist00.ink"}, {"resist01.ink"}, {"resist02.ink"}, {"resist03.ink"},
    {"resist04.ink"}, {"resist05.ink"}, {"resist06.ink"}, {"resist07.ink"}, {"resist08.ink"}, {"resist09.ink"},
    {"resistp.ink"}, {"cure00.ink"}, {"cure01.ink"}, {"cure02.ink"}, {"cure03.ink"}, {"cure04.ink"}, {"cure05.ink"},
    {"cure06.ink"}, {"cure07.ink"}, {"cure08.ink"}, {"cure09.ink"}, {"curep.ink"}, {"misslite.ink"}, {"missdark.ink"},
    {"disrupt00.ink"}, {"disrupt01.ink"}, {"disrupt02.ink"}, {"disrupt03.ink"}, {"disrupt04.ink"}, {"disrupt05.ink"},
    {"disrupt06.ink"}, {"disrupt07.ink"}, {"disrupt08.ink"}, {"disrupt09.ink"}, {"chillp.ink"}, {"sheldf00.ink"},
    {"sheldf01.ink"}, {"sheldf02.ink"}, {"sheldf03.ink"}, {"sheldf04.ink"}, {"sheldf05.ink"}, {"sheldf06.ink"},
    {"sheldf07.ink"}, {"sheldf08.ink"}, {"sheldf09.ink"}, {"sheldf10.ink"}, {"sheldf11.ink"}, {"sheldf12.ink"},
    {"sheldf13.ink"}, {"sheldf14.ink"}, {"sheldf15.ink"}, {"sheldfp0.ink"}, {"bless00.ink"}, {"bless01.ink"},
    {"bless02.ink"}, {"bless03.ink"}, {"bless04.ink"}, {"bless05.ink"}, {"bless06.ink"}, {"bless07.ink"},
    {"bless08.ink"}, {"bless09.ink"}, {"blessp.ink"}, {"entngl00.ink"}, {"entngl01.ink"}, {"entngl02.ink"},
    {"entngl03.ink"}, {"entngl04.ink"}, {"entngl05.ink"}, {"entngl06.ink"}, {"entngl07.ink"}, {"entngl08.ink"},
    {"entngl09.ink"}, {"entngl10.ink"}, {"entngl11.ink"}, {"entngl12.ink"}, {"entngl13.ink"}, {"entngl14.ink"},
    {"entngl15.ink"}, {"detect.ink"}, {"light.ink"}, {"fear00.ink"}, {"fear01.ink"}, {"fear02.ink"}, {"fear03.ink"},
    {"fear04.ink"}, {"fear05.ink"}, {"fear06.ink"}, {"fear07.ink"}, {"fear08.ink"}, {"fear09.ink"}, {"fearglo.ink"},
    {"clouddrk.ink"}, {"cloudgrn.ink"}, {"inflict00.ink"}, {"inflict01.ink"}, {"inflict02.ink"}, {"inflict03.ink"},
    {"inflict04.ink"}, {"inflict05.ink"}, {"inflict06.ink"}, {"inflict07.ink"}, {"inflict08.ink"}, {"inflict09.ink"},
    {"inflictp.ink"}, {"command.ink"}, {"bane00.ink"}, {"bane01.ink"}, {"bane02.ink"}, {"bane03.ink"}, {"bane04.ink"},
    {"bane05.ink"}, {"bane06.ink"}, {"bane07.ink"}, {"bane08.ink"}, {"bane09.ink"}, {"banep.ink"}, {"npstar.ink"},
    {"pfevil00.ink"}, {"pfevil01.ink"}, {"pfevil02.ink"}, {"pfevil03.ink"}, {"pfevil04.ink"}, {"pfevil05.ink"},
    {"pfevil06.ink"}, {"pfevil07.ink"}, {"pfevilp.ink"}, {"pfgood00.ink"}, {"pfgood01.ink"}, {"pfgood02.ink"},
    {"pfgood03.ink"}, {"pfgood04.ink"}, {"pfgood05.ink"}, {"pfgood06.ink"}, {"pfgood07.ink"}, {"pfgoodp.ink"},
    {"nofear00.ink"}, {"nofear01.ink"}, {"nofear02.ink"}, {"nofear03.ink"}, {"nofear04.ink"}, {"nofear05.ink"},
    {"nofear06.ink"}, {"nofear07.ink"}, {"nofear08.ink"}, {"nofear09.ink"}, {"cloudblu.ink"}, {"cloudlit.ink"},
    {"darkness.ink"}, {"find00.ink"}, {"find01.ink"}, {"find02.ink"}, {"find03.ink"}, {"find04.ink"}, {"find05.ink"},
    {"find06.ink"}, {"find07.ink"}, {"find08.ink"}, {"find09.ink"}, {"find10.ink"}, {"find11.ink"}, {"find12.ink"},
    {"find13.ink"}, {"find14.ink"}, {"find15.ink"}, {"holdpe00.ink"}, {"holdpe01.ink"}, {"holdpe02.ink"},
    {"holdpe03.ink"}, {"holdpe04.ink"}, {"holdpe05.ink"}, {"holdpe06.ink"}, {"holdpe07.ink"}, {"holdpe08.ink"},
    {"holdpe09.ink"}, {"silenc00.ink"}, {"silenc01.ink"}, {"silenc02.ink"}, {"silenc03.ink"}, {"silenc04.ink"},
    {"silenc05.ink"}, {"silenc06.ink"}, {"silenc07.ink"}, {"silenc08.ink"}, {"silenc09.ink"}, {"silenc10.ink"},
    {"silenc11.ink"}, {"silenc12.ink"}, {"silenc13.ink"}, {"silenc14.ink"}, {"silenc15.ink"}, {"spcloud.ink"},
    {"slowp.ink"}, {"removep.ink"}, {"bccloud.ink"}, {"bcurse.ink"}, {"blind.ink"}, {"bluglowp.ink"},
    {"blulight.ink"}, {"dispel00.ink"}, {"dispel01.ink"}, {"dispel02.ink"}, {"dispel03.ink"}, {"dispel04.ink"},
    {"dispel05.ink"}, {"dispel06.ink"}, {"dispel07.ink"}, {"dispel08.ink"}, {"dispel09.ink"}, {"dmstar.ink"},
    {"prayer00.ink"}, {"prayer01.ink"}, {"prayer02.ink"}, {"prayer03.ink"}, {"prayer04.ink"}, {"prayer05.ink"},
    {"prayer06.ink"}, {"prayer07.ink"}, {"prayer08.ink"}, {"prayer09.ink"}, {"prayer10.ink"}, {"prayer11.ink"},
    {"prayer12.ink"}, {"prayer13.ink"}, {"prayer14.ink"}, {"prayer15.ink"}, {"rcurse.ink"}, {"rccloud.ink"},
    {"searing.ink"}, {"invpurge.ink"}, {"freedom.ink"}, {"divine00.ink"}, {"divine01.ink"}, {"divine02.ink"},
    {"divine03.ink"}, {"divine04.ink"}, {"divine05.ink"}, {"divine06.ink"}, {"divine07.ink"}, {"divine08.ink"},
    {"divine09.ink"}, {"divine10.ink"}, {"divine11.ink"}, {"divine12.ink"}, {"divine13.ink"}, {"divine14.ink"},
    {"divine15.ink"}, {"npcloud.ink"}, {"fire.ink"}, {"firedark.ink"}, {"smokedrk.ink"}, {"rempar00.ink"},
    {"rempar01.ink"}, {"rempar02.ink"}, {"rempar03.ink"}, {"rempar04.ink"}, {"rempar05.ink"}, {"rempar06.ink"},
    {"rempar07.ink"}, {"rempar08.ink"}, {"rempar09.ink"}, {"spell00.ink"}, {"spell01.ink"}, {"spell02.ink"},
    {"spell03.ink"}, {"spell04.ink"}, {"spell05.ink"}, {"spell06.ink"}, {"spell07.ink"}, {"spell08.ink"},
    {"spell09.ink"}, {"spelglow.ink"}, {"slay00.ink"}, {"slay01.ink"}, {"slay02.ink"}, {"slay03.ink"}, {"slay04.ink"},
    {"slay05.ink"}, {"slay06.ink"}, {"slay07.ink"}, {"slay08.ink"}, {"slay09.ink"}, {"slay10.ink"}, {"slay11.ink"},
    {"slay12.ink"}, {"slay13.ink"}, {"slay14.ink"}, {"slay15.ink"}, {"true.ink"}, {"harm00.ink"}, {"harm01.ink"},
    {"harm02.ink"}, {"harm03.ink"}, {"harm04.ink"}, {"harm05.ink"}, {"harm06.ink"}, {"harm07.ink"}, {"harm08.ink"},
    {"harm09.ink"}, {"harmp.ink"}, {"heal00.ink"}, {"heal01.ink"}, {"heal02.ink"}, {"heal03.ink"}, {"heal04.ink"},
    {"heal05.ink"}, {"heal06.ink"}, {"heal07.ink"}, {"heal08.ink"}, {"heal09.ink"}, {"healp.ink"}, {"resurrp.ink"},
    {"daze.ink"}, {"charm.ink"}, {"blueglo.ink"}, {"mage00.ink"}, {"mage01.ink"}, {"mage02.ink"}, {"mage03.ink"},
    {"mage04.ink"}, {"mage05.ink"}, {"mage06.ink"}, {"mage07.ink"}, {"mage08.ink"}, {"mage09.ink"}, {"magep.ink"},
    {"feeble00.ink"}, {"feeble01.ink"}, {"feeble02.ink"}, {"feeble03.ink"}, {"feeble04.ink"}, {"feeble05.ink"},
    {"feeble06.ink"}, {"feeble07.ink"}, {"feeblep.ink"}, {"shield00.ink"}, {"shield01.ink"}, {"shield02.ink"},
    {"shield03.ink"}, {"shield04.ink"}, {"shield05.ink"}, {"shield06.ink"}, {"shield07.ink"}, {"shield08.ink"},
    {"shield09.ink"}, {"shield10.ink"}, {"shock00.ink"}, {"shock01.ink"}, {"shock02.ink"}, {"shock03.ink"},
    {"sleepstr.ink"}, {"sleepcld.ink"}, {"cats00.ink"}, {"cats01.ink"}, {"cats02.ink"}, {"cats03.ink"},
    {"cats04.ink"}, {"cats05.ink"}, {"cats06.ink"}, {"cats07.ink"}, {"cats08.ink"}, {"cats09.ink"}, {"ghoul00.ink"},
    {"ghoul01.ink"}, {"ghoul02.ink"}, {"ghoul03.ink"}, {"ghoul04.ink"}, {"ghoul05.ink"}, {"ghoul06.ink"},
    {"ghoul07.ink"}, {"ghoul08.ink"}, {"ghoul09.ink"}, {"invisi.ink"}, {"dorv.ink"}, {"dorvdrk.ink"},
    {"pfpara00.ink"}, {"pfpara01.ink"}, {"pfpara02.ink"}, {"pfpara03.ink"}, {"pfpara04.ink"}, {"pfpara05.ink"},
    {"pfpara06.ink"}, {"pfpara07.ink"}, {"pfparap.ink"}, {"pfpois00.ink"}, {"pfpois01.ink"}, {"pfpois02.ink"},
    {"pfpois03.ink"}, {"pfpois04.ink"}, {"pfpois05.ink"}, {"pfpois06.ink"}, {"pfpois07.ink"}, {"pfpoisp.ink"},
    {"sccloud.ink"}, {"streng00.ink"}, {"streng01.ink"}, {"streng02.ink"}, {"streng03.ink"}, {"streng04.ink"},
    {"streng05.ink"}, {"streng06.ink"}, {"streng07.ink"}, {"streng08.ink"}, {"streng09.ink"}, {"web.ink"},
    {"blink.ink"}, {"displace.ink"}, {"disstar.ink"}, {"holdun00.ink"}, {"holdun01.ink"}, {"holdun02.ink"},
    {"holdun03.ink"}, {"holdun04.ink"}, {"holdun05.ink"}, {"holdun06.ink"}, {"holdun07.ink"}, {"holdun08.ink"},
    {"holdun09.ink"}, {"greenice.ink"}, {"giceclou.ink"}, {"haste.ink"}, {"ice.ink"}, {"icecloud.ink"},
    {"sphere00.ink"}, {"sphere01.ink"}, {"sphere02.ink"}, {"sphere03.ink"}, {"sphere04.ink"}, {"sphere05.ink"},
    {"sphere06.ink"}, {"sphere07.ink"}, {"bolt.ink"}, {"boltglow.ink"}, {"slow.ink"}, {"blood00.ink"},
    {"blood01.ink"}, {"blood02.ink"}, {"blood03.ink"}, {"blood04.ink"}, {"blood05.ink"}, {"blood06.ink"},
    {"blood07.ink"}, {"blood08.ink"}, {"blood09.ink"}, {"vampir00.ink"}, {"vampir01.ink"}, {"vampir02.ink"},
    {"vampir03.ink"}, {"vampir04.ink"}, {"vampir05.ink"}, {"vampir06.ink"}, {"vampir07.ink"}, {"vampir08.ink"},
    {"vampir09.ink"}, {"vampirep.ink"}, {"charmmon.ink"}, {"confusn.ink"}, {"cold00.ink"}, {"cold01.ink"},
    {"cold02.ink"}, {"cold03.ink"}, {"cold04.ink"}, {"cold05.ink"}, {"cold06.ink"}, {"cold07.ink"}, {"cold08.ink"},
    {"cold09.ink"}, {"domin00.ink"}, {"domin01.ink"}, {"domin02.ink"}, {"domin03.ink"}, {"domin04.ink"},
    {"domin05.ink"}, {"domin06.ink"}, {"domin07.ink"}, {"dominp.ink"}, {"holdmo00.ink"}, {"holdmo01.ink"},
    {"holdmo02.ink"}, {"holdmo03.ink"}, {"holdmo04.ink"}, {"holdmo05.ink"}, {"holdmo06.ink"}, {"holdmo07.ink"},
    {"holdmo08.ink"}, {"holdmo09.ink"}, {"redice.ink"}, {"riceclou.ink"}, {"circleg00.ink"}, {"circleg01.ink"},
    {"circleg02.ink"}, {"circleg03.ink"}, {"circleg04.ink"}, {"circleg05.ink"}, {"circleg06.ink"}, {"circleg07.ink"},
    {"circleg08.ink"}, {"circleg09.ink"}, {"circleg10.ink"}, {"circleg11.ink"}, {"circleg12.ink"}, {"circleg13.ink"},
    {"circleg14.ink"}, {"circleg15.ink"}, {"disintp.ink"}, {"minor00.ink"}, {"minor01.ink"}, {"minor02.ink"},
    {"minor03.ink"}, {"minor04.ink"}, {"minor05.ink"}, {"minor06.ink"}, {"minor07.ink"}, {"minor08.ink"},
    {"minor09.ink"}, {"minorp.ink"}, {"massglow.ink"}, {"massstar.ink"}, {"repuls00.ink"}, {"repuls01.ink"},
    {"repuls02.ink"}, {"repuls03.ink"}, {"repuls04.ink"}, {"repuls05.ink"}, {"repuls06.ink"}, {"repuls07.ink"},
    {"repuls08.ink"}, {"repuls09.ink"}, {"fingdk00.ink"}, {"fingdk01.ink"}, {"fingdk02.ink"}, {"fingdk03.ink"},
    {"fingdk04.ink"}, {"fingdk05.ink"}, {"fingdk06.ink"}, {"fingdk07.ink"}, {"fingdk08.ink"}, {"fingdk09.ink"},
    {"finglt00.ink"}, {"finglt01.ink"}, {"finglt02.ink"}, {"finglt03.ink"}, {"finglt04.ink"}, {"finglt05.ink"},
    {"finglt06.ink"}, {"finglt07.ink"}, {"finglt08.ink"}, {"finglt09.ink"}, {"fmissdrk.ink"}, {"fmisslit.ink"},
    {"firecld.ink"}, {"smoke.ink"}, {"spark.ink"}, {"cloudkil.ink"}, {"bfire.ink"}, {"bfiredrk.ink"}, {"flame.ink"},
    {"restor00.ink"}, {"restor01.ink"}, {"restor02.ink"}, {"restor03.ink"}, {"restor04.ink"}, {"restor05.ink"},
    {"restor06.ink"}, {"restor07.ink"}, {"restor08.ink"}, {"restor09.ink"}, {"see00.ink"}, {"see01.ink"},
    {"see02.ink"}, {"see03.ink"}, {"see04.ink"}, {"see05.ink"}, {"see06.ink"}, {"see07.ink"}, {"see08.ink"},
    {"see09.ink"}, {"identify.ink"}, {"enhanc00.ink"}, {"enhanc01.ink"}, {"enhanc02.ink"}, {"enhanc03.ink"},
    {"enhanc04.ink"}, {"enhanc05.ink"}, {"enhanc06.ink"}, {"enhanc07.ink"}, {"enhanc08.ink"}, {"enhanc09.ink"},
    {"enhanc10.ink"}, {"enhanc11.ink"}, {"enhanc12.ink"}, {"enhanc13.ink"}, {"enhanc14.ink"}, {"enhanc15.ink"},
    {"protec00.ink"}, {"protec01.ink"}, {"protec02.ink"}, {"protec03.ink"}, {"protec04.ink"}, {"protec05.ink"},
    {"protec06.ink"}, {"protec07.ink"}, {"protec08.ink"}, {"protec09.ink"}, {"protec10.ink"}, {"protec11.ink"},
    {"protec12.ink"}, {"protec13.ink"}, {"protec14.ink"}, {"protec15.ink"}, {"negative.ink"}, {"taint.ink"},
    {"hold.ink"}, {"counter.ink"}, {"charmper.ink"}, {"turn.ink"}, {"gaze.ink"}, {"dracold.ink"}, {"yelloice.ink"},
    {"yiceclou.ink"}, {"stoblue.ink"}, {"trlblue.ink"}, {"stogreen.ink"}, {"trlgreen.ink"}, {"stoorang.ink"},
    {"trlorang.ink"}, {"stored.ink"}, {"trlred.ink"}, {"stowhite.ink"}, {"trlwhite.ink"}, {"stoblugr.ink"},
    {"trlblugr.ink"}, {"stordvio.ink"}, {"trlrdvio.ink"}, {"stoyello.ink"}, {"trlyello.ink"}, {"stoviolt.ink"},
    {"trlviolt.ink"}, {"sun.ink"}, {"shrine00.ink"}, {"shrine01.ink"}, {"shrine02.ink"}, {"shrine03.ink"},
    {"bubble.ink"}, {"mist.ink"}, {"mossaliv.ink"}, {"mossdead.ink"}, {"swirl.ink"}, {"beam1.ink"}, {"beam2.ink"},
    {"beam3.ink"}, {"beam4.ink"}, {"souls.ink"}, {"dust.ink"}, {"watrspri.ink"}, {"stunning.ink"}, {"sneak.ink"},
    {"bloodp00.ink"}, {"bloodp01.ink"}, {"bloodp02.ink"}, {"bloodp03.ink"}, {"bloodp04.ink"}, {"bloodp05.ink"},
    {"bloodp06.ink"}, {"bloodp07.ink"}, {"bloodp08.ink"}, {"bloodp09.ink"}, {"bloodp10.ink"}, {"bloodp11.ink"},
    {"bloodp12.ink"}, {"bloodp13.ink"}, {"bloodp14.ink"}, {"bloodp15.ink"}, {"bloodp16.ink"}, {"bloodp17.ink"},
    {"bloodp18.ink"}, {"envsmoke.ink"}, {"spawn00.ink"}, {"spawn01.ink"}, {"spawn02.ink"}, {"spawn03.ink"},
    {"spawn04.ink"}, {"spawn05.ink"}, {"spawn06.ink"}, {"spawn07.ink"}, {"spawn08.ink"}, {"spawn09.ink"},
    {"spawn10.ink"}, {"spawn11.ink"}, {"spawn12.ink"}, {"spawn13.ink"}, {"spawn14.ink"}, {"spawn15.ink"},
    {"spawn16.ink"},
};

ParticleResource gParticleMeshes[PARTICLE_MESH_COUNT] = {
    {}, {"Sphere.wsm"}, {"hemi.wsm"}, {"geosphere01.wsm"}, {"cone3f.wsm"}, {"cone6f.wsm"}, {"cyl6f.wsm"},
    {"sphere.wsm"}, {"wounds.wsm"}, {"fireball.wsm"}, {"tangle.wsm"}, {"blast.wsm"}, {"ghshrine.wsm"},
    {"mossaliv.wsm"}, {"mossdead.wsm"}, {"blood.wsm"}, {"spawn.wsm"},
};

// The numbers in gParticleFrameLists are looked up here, which ties that table to the order of the
// texture records. For example, the list Range(35, 26) starts at cure09.ink and ends at
// cure00.ink. One record inserted before cure00.ink would push it to 27, and the same list would
// then run from cure08.ink down to the inserted record. The last named record, spawn16.ink, is
// number 708, which is also the highest number in the frame lists. The name bolt.ink stands at
// both 2 and 446; these are two records, so a name alone does not identify one.
ParticleResource* GetParticleTexture(int32_t index) {
    // Both bounds are tested before the address is formed, so a number such as -1 gives null
    // rather than a pointer outside the table. The drawing pass turns that null into the handle -1
    // and binds no texture. Number 0 passes the test and gives the empty first record, so a
    // non-null result does not mean that a file is named.
    return index >= 0 && index < PARTICLE_TEXTURE_COUNT ? &gParticleTextures[index] : nullptr;
}

// The result points into a table with static storage: it stays valid for the whole run, must not
// be freed, and changes made through it are visible to every later lookup of the same number.
ParticleResource* GetParticleMesh(int32_t index) {
    // The range check covers the whole declared size of the table; as with textures, 0 is accepted
    // and gives the empty record, so a caller that needs a named mesh has to rule out 0 itself.
    return index >= 0 && index < PARTICLE_MESH_COUNT ? &gParticleMeshes[index] : nullptr;
}

// Replaces both pointers at once; to change only one, pass the current value of the other, since a
// null argument is stored like any other and clears that pointer. The records are not visited, so
// handles already stored in them stay as they were when the managers change. The two stores are
// unsynchronised and rely on the engine's rule that everything runs on the game thread.
void SetParticleResourceManagers(CTextureManager* textures, CModelCache* models) {
    gTextureManager = textures;
    gModelCache = models;
}

// Gives whatever was set last, or null if nothing was, so callers need to allow for null.
// RenderParticleEngine does not come through here: it looks handles up in the manager it gets from
// its renderer, so changing the pointer here does not change which manager the pass draws from.
CTextureManager* GetParticleTextureManager() { return gTextureManager; }

// Reads the pointer afresh on each call. A caller that keeps the result does not notice a later
// SetParticleResourceManagers, so it is better fetched when needed than stored.
CModelCache* GetParticleModelCache() { return gModelCache; }
