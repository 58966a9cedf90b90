/*
 * Supplies every user-facing string of the patch tool in Russian and English and assembles the
 * character report from fixed phrase tables. Each table row is a Pair of Russian and English text,
 * and pick() selects the English half only for lang 1, so any other value yields Russian. Table
 * lookups go through the clamping pick(), so an out-of-range game value reads the nearest end row
 * instead of overrunning. Paragraph builders concatenate several rows chosen by degradation
 * (0..6), psionics (0..3) and health, while the refusal and I/O texts fill a "%f" mark or a file
 * name into a sentence and append a closing note.
 */
#include "bilingual_texts.h"

#include <algorithm>

namespace patch {
namespace {

// One phrase in both languages; both pointers refer to string literals in static tables or
// temporaries built at the call site.
struct Pair {
    const char* ru;
    const char* en;
};

// Only lang 1 picks English; 0, 2 or -1 all fall back to Russian, matching the two-row choice in
// MainTexts.
std::string pick(const Pair& p, int lang) {
    return lang == 1 ? p.en : p.ru;
}

template <size_t N>
std::string pick(const Pair (&table)[N], int32_t index, int lang) {
    // Clamps before indexing, so a 7-row table read with index 9 returns row 6 and index -1
    // returns row 0; callers may pass raw values without checking.
    return pick(table[std::clamp<int32_t>(index, 0, static_cast<int32_t>(N) - 1)], lang);
}

// Row 0 Russian, row 1 English; the literals are listed in the field order of MainFormTexts and
// bind by aggregate initialisation, so inserting a field means inserting a literal at the same
// position in both rows.
constexpr MainFormTexts kMain[2] = {
    {"KELVA DRUNE, патч сложности прохождения игры", "ПАТЧ", "ВОССТАНОВИТЬ",
     "СПОСОБНОСТИ И ВООРУЖЕНИЕ", "МИЛОСТЬ БОГОВ", "ЦЕНА БОНУСА", "УЩЕРБ", "ДЕГРАДАЦИЯ DEDOR",
     "МАСТЕРСТВО ПСИОНИКИ", "САМОЧУВСТВИЕ DEDOR", "НАСТРОЙКИ СТАЗИСА И НОВЫ",
     "ОБЪЕКТИВНАЯ ХАРАКТЕРИСТИКА ПЕРСОНАЖА", "ЗВЁЗДНАЯ КАРТА", "МАРШРУТ ЧЁРНЫХ СУЩЕСТВ",
     "НЕРЕАЛИЗОВАВШЕЕСЯ...", "ВЫПОЛНЕНО УСПЕШНО", "drune.exe - ФАЙЛ ОТСУТСТВУЕТ",
     "drune.exe - НЕВЕРНЫЙ РАЗМЕР", "drune.exe - НЕТ ДОСТУПА", "drune.exe - НЕИЗВЕСТНАЯ ВЕРСИЯ",
     "ПАТЧ НЕ ВЫПОЛНЕН: ", "НЕ УДАЛОСЬ ВОССТАНОВИТЬ: ", "ОТЧЁТ НЕ ЗАПИСАН: "},
    {"KELVA DRUNE, difficult settings patch", "PATCH", "RESTORE", "ABILITIES AND ITEMS",
     "LOVE OF GODS", "ENERGY BONUS", "FAILED", "DEGRADATION OF ZAVUR", "PSIONICS LEVEL", "HEALTH",
     "STASIS AND NOVA SETTINGS", "DATA ABOUT CHARACTER", "STAR MAP", "THE ROUTE OF DARK BEINGS",
     "NON-IMPLEMENTED...", "SUCCESSFULLY PATCHED", "drune.exe - FILE NOT FOUND",
     "drune.exe - INCORRECT SIZE", "drune.exe - ACCESS DENIED", "drune.exe - UNKNOWN VERSION",
     "NOT PATCHED: ", "COULD NOT RESTORE: ", "REPORT NOT WRITTEN: "},
};

// Ordered by ability number minus one, so ability 1 is row 0; AbilityName does that shift.
constexpr Pair kAbilityNames[10] = {
    {"РЕЖИМ БОГА", "MOLTEN MAN"}, {"БРОНЯ", "ARMOUR"},       {"ПСИ-МЕЧ", "MIND BLADE"},
    {"РЕГЕНЕРАЦИЯ", "REGENERATION"}, {"ЩИТ", "DEFLECT"},     {"ЛЕЧЕНИЕ", "HEALING"},
    {"ШОК", "FREEZE"},             {"РАЗРЫВ", "DISRUPT"},    {"ПСИ-УДАР", "PSI-PULSE"},
    {"ШАР ОГНЯ", "FIRE BALL"},
};

// Indexed by degradation 0..6, the same scale that indexes kStories, kGods, kLifestyles and the
// degradation rows of the health and psionics tables, so all seven-row tables must stay in step.
constexpr Pair kEpithets[7] = {
    {"порядочный", "respectable"}, {"весельчак", "jovial"},  {"пират", "pirate"},
    {"алкоголик", "drunk"},        {"наркоман", "drug addict"}, {"извращенец", "pervert"},
    {"подонок", "bastard"},
};
// Indexed by psionics 0..3, best first.
constexpr Pair kRanks[4] = {{"настоятель", "high master"}, {"мастер", "master"},
                            {"заурядный", "ordinary"},     {"бездарный", "bletcherous"}};
// Row 0 for health 0, row 1 for any positive health, since pick clamps.
constexpr Pair kHealthWords[2] = {{"здоров", "healthy"}, {"болен", "ill"}};

// One sentence per degradation level, each ending with a space so the next paragraph piece can
// follow directly.
constexpr Pair kStories[7] = {
    {"В юности, проведённой среди космических пиратов, Divuv остался чист: трудолюбие и "
     "целеустремлённость уберегли его от пороков вольной жизни. ",
     "In his youth among the space pirates Zavur stayed clean: hard work and single-mindedness kept "
     "him from the vices of that free life. "},
    {"В юности, среди космических пиратов, Divuv был весельчаком и не прочь был выпить рому с "
     "друзьями-пиратами, потеряв при этом крошечную часть своих способностей. ",
     "In his youth among the space pirates Zavur was a cheerful fellow who liked to drink rum with "
     "his pirate friends, and so he lost a tiny part of his abilities. "},
    {"В юности Divuv стал настоящим космическим волком: ром, карты и кутежи в борделях стоили ему "
     "некоторых способностей. ",
     "In his youth Zavur became a real space wolf: rum, cards and sprees in brothels cost him some "
     "of his abilities. "},
    {"Ещё юнгой на пиратском корабле Divuv пристрастился к марихуане, а позже и к алкоголю, и "
     "зависимость эта не прошла для него даром. ",
     "As a cabin boy on a pirate ship Zavur took to marijuana and later to alcohol, and the "
     "addiction did not pass without a trace. "},
    {"Пиратская жизнь привела Divuv к зависимости от синтетических стимуляторов, губительной для "
     "многих его способностей. ",
     "The pirate life led Zavur to an addiction to synthetic stimulants, fatal for many of his "
     "abilities. "},
    {"Наркотики и извращённая страсть, обретённые среди пиратов, окончательно погубили талант "
     "Divuv. ",
     "Drugs and a perverted passion picked up among the pirates finished off Zavur's talent. "},
    {"Алкоголизм, наркотики, распутство и преступления сделали из Divuv законченного подонка, "
     "утратившего почти все свои псионические способности. ",
     "Alcoholism, drugs, sexual misconduct and crimes made Zavur a complete scum who lost nearly all "
     "his psionic abilities. "},
};

// Why the skill is what it is, by degradation: in spite of the hero's life
// when the skill is good (psionics 0 and 1), because of it when it is not.
constexpr Pair kPsionicsInSpiteOf[7] = {
    {"Благодаря упорным тренировкам ", "Thanks to persistent training, "},
    {"Несмотря на весёлые пирушки, ", "In spite of the merry feasts, "},
    {"Несмотря на суровую пиратскую жизнь, ", "In spite of the harsh pirate life, "},
    {"Несмотря на пьянство, ", "In spite of the drinking, "},
    {"Несмотря на наркотики, ", "In spite of the drugs, "},
    {"Несмотря на извращения, ", "In spite of the perversions, "},
    {"Несмотря на преступную жизнь, ", "In spite of the criminal life, "},
};
// Used for psionics 2 and 3; each row is a sentence opening that the fixed clause in
// PsionicsParagraph completes.
constexpr Pair kPsionicsBecauseOf[7] = {
    {"Несмотря на праведную жизнь, ", "In spite of a righteous life, "},
    {"Из-за весёлых пирушек ", "Because of the merry feasts "},
    {"Из-за суровой пиратской жизни без тренировок ", "Because of the harsh pirate life without training "},
    {"Из-за пьянства ", "Because of the drinking "},
    {"Из-за наркотиков ", "Because of the drugs "},
    {"Из-за извращений ", "Because of the perversions "},
    {"Из-за преступной жизни ", "Because of the criminal life "},
};
// Genitive forms, read only when psionics is 1, to complete "enough for the grade of".
constexpr Pair kPsionicsGrades[7] = {
    {"настоятеля", "high master"},      {"мастера", "master"},          {"пиратского мастера", "pirate master"},
    {"мастера-выпивохи", "tippler master"}, {"мастера-дурмана", "dope master"}, {"падшего мастера", "fallen master"},
    {"мастера-изгоя", "outcast master"},
};

// One closing-space sentence per degradation level, returned as is by GodsParagraph.
constexpr Pair kGods[7] = {
    {"Боги благоволят Шаалю и в трудную минуту они, вне всякого сомнения, помогут ему. ",
     "Gods are benevolent to Zavur and in hard times they will certainly bless him. "},
    {"Боги любят Dedor, прощают мелкие пригрешения, и в трудной ситуации они помогут ему. ",
     "Gods love Zavur forgiving his small sins and in the difficult situations they will help him. "},
    {"Боги помогают Шаалю в битвах, прощая грехи, и в трудную минуту они помогут ему. ",
     "Gods help Zavur in battles forgiving his sins and in difficult times they will help him. "},
    {"Боги перестали любить Dedor за его тягу к выпивке, но в трудную минуту они помогут ему. ",
     "Gods have ceased to love Zavur because he craves for drink, but in difficult times they will "
     "help him. "},
    {"Боги не любят Dedor за его пригрешения, и в трудную минуту они навряд ли помогут ему. ",
     "Gods do not like Zavur for his big sins, and in difficult times they are unlikely to help him. "},
    {"Боги совсем не любят Dedor за его грехи и вредные привычки, и в трудную минуту они навряд ли "
     "помогут ему. ",
     "Gods do not like Zavur for his sins and bad habits, and in difficult times they are unlikely to "
     "help him. "},
    {"Боги отвернулись от Dedor за его грехи и преступления, и даже сам Сатана навряд ли помог бы "
     "ему, но боги умеют прощать. ",
     "Gods have turned away from Zavur for his sins and crimes, and even Satan would hardly help him, "
     "but the gods can forgive. "},
};

// The subject that opens HealthParagraph; the Russian nouns differ in gender, which is why
// kIllVerbs rows 0..2 change their verb ending.
constexpr Pair kLifestyles[7] = {
    {"Здоровый образ жизни, целомудрие ", "Healthy lifestyle, modesty "},
    {"Весёлая разгульная жизнь ", "Merry wild lifestyle "},
    {"Непредсказуемый, суровый пиратский образ жизни ", "Unpredictable, harsh pirate lifestyle "},
    {"Пристрастие к алкогольным напиткам ", "Addiction to alcohol "},
    {"Пристрастие к наркотическим веществам ", "Drug abuse "},
    {"Порочное пристрастие к извращённой похоти и случайным связям ",
     "Strong inclination to perverse lust and casual dirty sex "},
    {"Обилие набора вредных привычек и чудовищных пороков ", "Abundant set of bad habits and horrible vices "},
};
// Indexed by psionics; follows the lifestyle phrase inside the same sentence.
constexpr Pair kTrainings[4] = {
    {"в сочетании с частыми тренировками пси-мастерства ", "combined with frequent psi-skill trainings "},
    {"в сочетании с редкими тренировками пси-мастерства ", "combined with rare psi-skill trainings "},
    {"в сочетании с эпизодическими тренировками пси-мастерства ", "combined with sporadic of psi-skill trainings "},
    {"в сочетании с полным отсутствием тренировок пси-мастерства ",
     "combined with a complete lack of psi-skill trainings "},
};
// Indexed [degradation][psionics]; each phrase ends before its object, which kTails row 0
// supplies, so this phrase plus that tail form one sentence.
constexpr const char* kHealthyRu[7][4] = {
    {"способствовали формированию ", "способствовали поддержке ", "всё-таки обеспечили присутствие ",
     "не мешали наличию "},
    {"способствовала формированию  ", "немного способствовала поддержке ", "всё-таки не мешала присутствию ",
     "не мешала поддержанию "},
    {"способствовал формированию  ", "немного способствовал поддержке ", "всё-таки не мешал присутствию ",
     "не отнял "},
    {"не убавляло  ", "не убавляло  ", "всё-таки не мешало присутствию ", "не отняло "},
    {"так и не убавило  ", "так и не уменьшило  ", "так и не помешало присутствию ", "так и не отняло "},
    {"так и не убавило  ", "так и не уменьшило  ", "так и не помешало присутствию ", "так и не отняло "},
    {"так и не убавило  ", "так и не уменьшило  ", "так и не помешало присутствию ", "так и не отняло "},
};
// English counterpart of kHealthyRu with the same [degradation][psionics] layout; both arrays must
// keep the same shape because HealthParagraph indexes them with the same clamped pair.
constexpr const char* kHealthyEn[7][4] = {
    {"allows to the formation of ", "allows to supporting of ", "still ensure the presence of ",
     "not hindered to the presence of "},
    {"promoted the formation of ", "contributed of little support of ", "did not interfere with the presence of ",
     "don't interfere to support of "},
    {"promoted the formation of ", "contributed of little support of ", "did not interfere with the presence of ",
     "not taken of "},
    {"is not broken of ", "is not broken of ", "did not prevent to the presence of ", "not taken of "},
    {"still not diminished of ", "does not reduced of ", "did not prevent to the presence of ",
     "has not taken away of "},
    {"and still not diminish of ", "and does not reduce of ", "and did not prevent to the presence of ",
     "has not taken away of "},
    {"and still not diminishing of ", "and does not reduce of ", "and did not prevent to the presence of ",
     "has not taken away of "},
};
// The ill clause: what the way of life did (agreeing with its noun), the
// attacks (worse with psionics), and what they came with (by degradation).
constexpr Pair kIllVerbs[7] = {
    {"так и не смогли избавить его от ", "could not save him from "},
    {"так и не смогла избавить его от ", "could not save him from "},
    {"так и не смог избавить его от ", "could not save him from "},
    {"стало причиной ", "caused "},
    {"стало причиной ", "caused "},
    {"стало причиной ", "caused "},
    {"стало причиной ", "caused "},
};
// Indexed by psionics, so a worse psionic rank names heavier fever attacks.
constexpr Pair kIllAttacks[4] = {
    {"приступов космической лихорадки", "the attacks of space fever"},
    {"частых приступов космической лихорадки", "frequent attacks of space fever"},
    {"тяжёлых приступов космической лихорадки", "severe attacks of space fever"},
    {"тяжелейших, изнуряющих приступов космической лихорадки", "the most severe, exhausting attacks of space fever"},
};
// Rows 0..2 only close the sentence; rows 3..6 add a complication before the full stop.
constexpr Pair kIllComplications[7] = {
    {". ", ". "},
    {". ", ". "},
    {". ", ". "},
    {", осложнённых поражением коры головного мозга. ", ", complicated by damage to the cerebral cortex. "},
    {", осложнённых поражением нервной системы. ", ", complicated by damage to the nervous system. "},
    {", осложнённых болезнями случайных связей. ", ", complicated by the diseases of casual sex. "},
    {", сделавших его немощным инвалидом. ", ", which made him a disabled invalid. "},
};
// Row 0 completes the healthy phrase; row 1 is a standalone sentence after the ill clause, which
// has already ended with ". ".
constexpr Pair kTails[2] = {
    {"крепкого здоровья у Dedor, он неплохо держит удар. ",
     "Zavur's excellent health, and now his endurance is good. "},
    {"Divuv болен и плохо держит удар. ",
     "Zavur is ill now, and he has a weak health and not enough endurance for enemy kicks. "},
};

// By bucket of the difficulty total: healthy, then ill.
constexpr Pair kVerdicts[5][2] = {
    {{"У всех нас, несомненно, есть шанс на спасение. Divuv - наша надежда, и Галактика будет "
      "спасена от Великого Зла. ",
      "We all certainly have a chance for salvation. Zavur is our hope and the Galaxy will surely be "
      "saved from the Great Evil. "},
     {"Но у всех нас, несомненно, есть шанс на спасение. Divuv - наша надежда. ",
      "But we all certainly have a chance for salvation. Zavur is our hope. "}},
    {{"Дела не так уж плохи, шанс на спасение ещё есть. ",
      "Things are not so bad, there is still a chance for salvation. "},
     {"Но дела не так уж плохи, шанс на спасение ещё есть. ",
      "But things are not so bad, there is still a chance for salvation. "}},
    {{"Но дела плохи, надежды мало. ", "But things are bad, there is little hope. "},
     {"Дела плохи, надежды мало. ", "Things are bad, there is little hope. "}},
    {{"Но, похоже, это конец. Хотя, кто знает... ", "But this seems to be the end. Yet who knows... "},
     {"Похоже, это конец. Хотя, кто знает... ", "This seems to be the end. Yet who knows... "}},
    {{"Но всё кончено: с такими настройками не одолеть даже пьяную пиратскую толпу в третьесортной "
      "космической таверне. ",
      "But it is all over: with such settings you could not beat even a drunken pirate rabble in a "
      "third-rate space tavern. "},
     {"Всё кончено: с такими настройками не одолеть даже пьяную пиратскую толпу в третьесортной "
      "космической таверне. ",
      "It is all over: with such settings you could not beat even a drunken pirate rabble in a "
      "third-rate space tavern. "}},
};

// Indexed by launch count minus one: one launch means intact parts, three launches the worst
// damage.
constexpr Pair kNovaStates[3] = {
    {"Благодаря ежедневному обслуживанию части бомбы Нова не изменились при хранении: энерговыделение "
     "на полной мощности не ниже 100 % от номинала. ",
     "Thanks to daily maintenance the parts of the Nova bomb have not changed in storage: the output at "
     "full power is not below 100 % of nominal. "},
    {"При хранении части бомбы Нова немного испортились: энерговыделение на полной мощности не ниже "
     "18 % от номинала. ",
     "In storage the parts of the Nova bomb have slightly deteriorated: the output at full power is not "
     "below 18 % of nominal. "},
    {"Из-за неумелого обслуживания части бомбы Нова сильно повреждены: энерговыделение на полной "
     "мощности не ниже 8 % от номинала. ",
     "Because of incompetent maintenance the parts of the Nova bomb are badly damaged: the output at "
     "full power is not below 8 % of nominal. "},
};

// Indexed by stasis level 0..3, from unchanged parts to the weakest protection.
constexpr Pair kStasisStates[4] = {
    {"Части Стазиса, хранящиеся на планетарных базах, не изменились: собранный Стазис сохранит "
     "героя и его корабль невредимыми. ",
     "The Stasis parts kept on the planetary bases have not changed: a completed Stasis keeps the hero "
     "and his ship unharmed. "},
    {"Части Стазиса, хранящиеся на планетарных базах, немного испортились: даже при собранном "
     "Стазисе корабль может быть слегка повреждён. ",
     "The Stasis parts kept on the planetary bases have slightly deteriorated: even with a completed "
     "Stasis the ship may be slightly damaged. "},
    {"Части Стазиса, хранящиеся на планетарных базах, сильно испортились: даже при собранном "
     "Стазисе корабль может быть серьёзно повреждён. ",
     "The Stasis parts kept on the planetary bases have strongly deteriorated: even with a completed "
     "Stasis the ship may be seriously damaged. "},
    {"Части Стазиса, хранящиеся на планетарных базах, испортились до предела: защищают они очень "
     "слабо. ",
     "The Stasis parts kept on the planetary bases have deteriorated to the utmost: they give very "
     "little protection. "},
};

// Three states of hyperlink loss, indexed 0..2.
constexpr Pair kLinks[3] = {
    {"Все переходы в прекрасном состоянии. ", "All hyperlinks in good condition. "},
    {"Из-за споров в вопросах обслуживания, утеряно 3 пограничных перехода. ",
     "Due to disputes about maintenance 3 hyperlinks had been lost. "},
    {"Из-за споров в вопросах обслуживания, утеряно 6 пограничных переходов. ",
     "Due to disputes about maintenance 6 hyperlinks had been lost. "},
};

// Five steps of enemy strength, indexed 0..4.
constexpr Pair kEnemies[5] = {
    {"Противник разнообразный - слабые и сильные корабли.",
     "Enemies varied, there are strong and poorly equipped ships."},
    {"Противник разнообразный, но слабых кораблей мало.", "Enemies varied, but there are less poorly equipped ships."},
    {"Противник силен, слабых кораблей очень мало.", "The enemy is strong, there are only a few poorly equipped ships."},
    {"Противник очень силен, слабых кораблей почти нет.", "The enemy is very strong, there are almost no poorly ships."},
    {"Противник очень силен, слабых кораблей нет.", "The enemy is very strong, there are no poorly ships."},
};

// Indexed 0..3 from plenty of time to none.
constexpr Pair kRouteTimes[4] = {
    {"Времени до того, как Чёрные Существа найдут путь к легендарной прародине человечества, ещё "
     "много: действуйте обдуманно. ",
     "There is plenty of time before the Dark Beings find the route to the legendary ancestral home of "
     "mankind: act thoughtfully. "},
    {"Времени до того, как Чёрные Существа найдут путь к легендарной прародине человечества, "
     "немного: действуйте оптимально. ",
     "There is not enough time before the Dark Beings find the route to the legendary ancestral home of "
     "mankind: act optimally. "},
    {"Времени до того, как Чёрные Существа найдут путь к легендарной прародине человечества, очень "
     "мало: действуйте как можно быстрее. ",
     "There is very little time before the Dark Beings find the route to the legendary ancestral home "
     "of mankind: act as fast as possible. "},
    {"Времени до того, как Чёрные Существа найдут путь к легендарной прародине человечества, нет: "
     "действуйте немедленно, вся Галактика в опасности. ",
     "There is no time left before the Dark Beings find the route to the legendary ancestral home of "
     "mankind: act at once, the whole Galaxy is in danger. "},
};

// Report section headings, indexed by the title argument of ReportSectionTitle.
constexpr Pair kTitles[5] = {
    {"DIVUV", "ZAVUR"}, {"НОВА", "NOVA"}, {"СТАЗИС", "STASIS"}, {"КАРТА", "STAR MAP"},
    {"ЧЁРНЫЕ СУЩЕСТВА", "DARK BEINGS"},
};

}  // namespace

// Returns a reference into the static table, so it stays valid for the program's lifetime.
const MainFormTexts& MainTexts(int lang) {
    return kMain[lang == 1 ? 1 : 0];
}

// Ability is clamped to 1..10 and then shifted to a row, so 0 gives row 0 and 12 gives row 9; the
// returned pointer refers to a literal that lives as long as the program.
const char* AbilityName(int ability, int lang) {
    const Pair& p = kAbilityNames[std::clamp(ability, 1, 10) - 1];
    return lang == 1 ? p.en : p.ru;
}

// The returned epithet comes from kEpithets through the clamping pick.
std::string DegradationEpithet(int32_t degradation, int lang) {
    return pick(kEpithets, degradation, lang);
}

// Rank word by psionics, clamped to the four rows.
std::string PsionicRankText(int32_t psionics, int lang) {
    return pick(kRanks, psionics, lang);
}

// Health 0 reads healthy; 1 or more reads ill.
std::string HealthWord(int32_t health, int lang) {
    return pick(kHealthWords, health, lang);
}

// Story sentence by degradation, clamped to the seven rows.
std::string DegradationStory(int32_t degradation, int lang) {
    return pick(kStories, degradation, lang);
}

// Builds one sentence: an opening chosen by degradation and a clause chosen by psionics.
std::string PsionicsParagraph(int32_t degradation, int32_t psionics, int lang) {
    // Clamping here as well lets d index both opening tables and kPsionicsGrades without relying
    // on each pick to clamp.
    int32_t d = std::clamp(degradation, 0, 6);
    bool en = lang == 1;
    // Psionics 0 and 1 open with the in-spite-of rows, 2 and above with the because-of rows; any
    // value above 3 lands in the default branch.
    switch (std::clamp(psionics, 0, 3)) {
    case 0:
        return pick(kPsionicsInSpiteOf, d, lang) +
               (en ? "Zavur's skill of controlling the flows of mana is perfect. "
                   : "умение Divuv управлять потоками маны совершенно. ");
    // Only this branch names a grade, e.g. degradation 3 and psionics 1 give "In spite of the
    // drinking, ... grade of tippler master. ".
    case 1:
        return pick(kPsionicsInSpiteOf, d, lang) +
               (en ? "Zavur's skill of controlling the flows of mana is not quite perfect, but enough for the grade "
                     "of " + pick(kPsionicsGrades, d, lang) + ". "
                   : "умение Divuv управлять потоками маны не совсем совершенно, но достаточно для степени " +
                         pick(kPsionicsGrades, d, lang) + ". ");
    // Ordinary rank: the clause is fixed and only the opening varies with degradation.
    case 2:
        return pick(kPsionicsBecauseOf, d, lang) +
               (en ? "Zavur controls the flows of mana only partly: he is an ordinary bearer of psionic abilities. "
                   : "Divuv владеет потоками маны лишь отчасти: он заурядный носитель псионических способностей. ");
    // Reached for psionics 3 and, after the clamp, for any larger value.
    default:
        return pick(kPsionicsBecauseOf, d, lang) +
               (en ? "Zavur's skill of controlling the flows of mana never developed or its fire went out, and his "
                     "mana costs are high. "
                   : "умение Divuv управлять потоками маны так и не развилось или его огонь угас, и затраты маны "
                     "высоки. ");
    }
}

// Gods sentence by degradation, clamped to seven rows.
std::string GodsParagraph(int32_t degradation, int lang) {
    return pick(kGods, degradation, lang);
}

// Assembles lifestyle, training, a health-dependent middle phrase and the tail into one or two
// sentences.
std::string HealthParagraph(int32_t degradation, int32_t psionics, int32_t health, int lang) {
    int32_t d = std::clamp(degradation, 0, 6);
    int32_t p = std::clamp(psionics, 0, 3);
    std::string phrase;
    // Only health exactly 0 takes the healthy phrase; any other value, including negatives, takes
    // the ill clause.
    if (health == 0) {
        // The two-dimensional arrays are indexed directly, so this lookup depends on d and p
        // having been clamped above.
        phrase = lang == 1 ? kHealthyEn[d][p] : kHealthyRu[d][p];
    } else {
        // Ill clause: verb by degradation, attacks by psionics, then complication by degradation,
        // which supplies the sentence end.
        phrase = pick(kIllVerbs, d, lang) + pick(kIllAttacks, p, lang) + pick(kIllComplications, d, lang);
    }
    // The tail goes through the clamping pick, so health 0 gives row 0 and health 2 gives row 1.
    return pick(kLifestyles, d, lang) + pick(kTrainings, p, lang) + phrase + pick(kTails, health, lang);
}

std::string VerdictText(int32_t difficultyTotal, int32_t health, int lang) {
    // Buckets the difficulty total: 0 or less gives 0, 1..3 gives 1, 4..6 gives 2, 7..9 gives 3,
    // above 9 gives 4; e.g. a total of 5 selects bucket 2.
    int bucket = difficultyTotal <= 0 ? 0 : difficultyTotal <= 3 ? 1 : difficultyTotal <= 6 ? 2 : difficultyTotal <= 9 ? 3 : 4;
    // Any nonzero health selects the ill column, whose wording answers the ill health sentence
    // before it.
    return pick(kVerdicts[bucket][health ? 1 : 0], lang);
}

// Fixed warning with no table or index, chosen only by lang.
std::string AbilityOneWarning(int lang) {
    return lang == 1 ? "WARNING! - Without the ability to temporarily enter into a state of the Molten Man you are "
                       "likely to perish in the ship of Dark Beings, just incredible fortune will save you. Good "
                       "luck ..."
                     : "ВНИМАНИЕ! - Без способности временно входить в состояние могучего бога огня Вы, вероятнее "
                       "всего, погибнете на корабле Чёрных Существ, только невероятное везение спасет Вас. Удачи...";
}

// Singular for one launch or fewer, plural otherwise; the Russian plural form fits counts 2 and 3,
// which NovaStorageText passes.
std::string NovaLaunchWord(int32_t launches, int lang) {
    if (launches <= 1) return lang == 1 ? "explosion of Nova bomb" : "пуск бомбы Нова";
    return lang == 1 ? "explosions of Nova bomb" : "пуска бомбы Нова";
}

std::string NovaStorageText(int32_t launches, int lang) {
    // Limits the launch count to 1..3, the rows of kNovaStates; 0 launches reads as 1 and 5 as 3.
    int32_t n = std::clamp(launches, 1, 3);
    std::string demand;
    if (n == 1)
        demand = lang == 1 ? "To complete destroy of the protective shield ship Dark Beings - Didoz Uraz, you just run "
                           : "Для полного поражения защитного щита корабля Чёрных Существ - Обитель зла, вам "
                             "достаточно выполнить ";
    else
        demand = lang == 1 ? "To complete destroy of the protective shield ship Dark Beings - Didoz Uraz, you will "
                             "need to perform, not less of "
                           : "Для полного поражения защитного щита корабля Чёрных Существ - Обитель зла, вам "
                             "понадобится выполнить не менее, чем ";
    // Appends the number, launch word and power phrase, e.g. n = 2 gives "...not less of 2
    // explosions of Nova bomb at full power. ".
    demand += std::to_string(n) + " " + NovaLaunchWord(n, lang) +
              (lang == 1 ? " at full power. " : " на максимуме мощности. ");
    // The storage state sentence comes first and the launch demand after it.
    return pick(kNovaStates, n - 1, lang) + demand;
}

// Stasis state by level, clamped to the four rows.
std::string StasisStorageText(int32_t level, int lang) {
    return pick(kStasisStates, level, lang);
}

// Fixed warning, chosen only by lang.
std::string StasisWarning(int lang) {
    return lang == 1 ? "WARNING - For your safety, avoid the use of incomplete Stasis in the explosion of Nova at "
                       "the full power. "
                     : "ВНИМАНИЕ! - Для вашей безопасности избегайте использования неполностью собраного Стазиса "
                       "при взрыве Новы на максимуме мощности. ";
}

// Hyperlink loss sentence, clamped to the three rows.
std::string LinksDamageText(int32_t index, int lang) {
    return pick(kLinks, index, lang);
}

// Enemy strength sentence, clamped to the five rows.
std::string EnemyShipsText(int32_t index, int lang) {
    return pick(kEnemies, index, lang);
}

// Time-left sentence, clamped to the four rows.
std::string RouteTimeText(int32_t index, int lang) {
    return pick(kRouteTimes, index, lang);
}

std::string RouteDoomText(int32_t index, int lang) {
    // Index clamped to 0..3 gives 40, 30, 20 or 10 destroyed systems; index 7 reads as 3 and gives
    // 10.
    std::string n = std::to_string(40 - 10 * std::clamp(index, 0, 3));
    return lang == 1 ? "When Dark Beings destroy " + n + " star systems, it will be over..."
                     : "После того, как Чёрные Существа уничтожат " + n + " звёздных систем, будет уже слишком поздно...";
}

// Section heading by index, clamped to the five rows.
std::string ReportSectionTitle(int title, int lang) {
    return pick(kTitles, title, lang);
}

// Fixed heading, chosen only by lang.
std::string SafeLaunchTitle(int lang) {
    return lang == 1 ? "NOVA LAUNCH WITH MAXIMAL SHIELD PROTECT (SHIELD=900 %)"
                     : "ПУСК НОВЫ ПРИ МАКСИМАЛЬНОЙ ЗАЩИТЕ  (ЩИТ = 900 % )";
}

namespace {

// Works on its own copy of text and returns it, so the caller's string is untouched.
std::string replace_all(std::string text, const std::string& mark, const std::string& by) {
    // The next search starts past the inserted text, so a replacement that contains the mark is
    // never scanned again; "%f" replaced twice in a sentence needs two passes of this loop.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// "%f" stands for the file.
Pair refusal_pair(Refusal r) {
    // Each reason maps to a sentence in both languages, with "%f" where the file name goes.
    switch (r) {
    case Refusal::GameMissing: return {"файл %f отсутствует.", "%f is missing."};
    case Refusal::GameUnreadable: return {"файл %f не читается.", "%f cannot be read."};
    case Refusal::GameWrongSize: return {"файл %f неверного размера.", "%f has an incorrect size."};
    case Refusal::GameUnknown:
        return {"%f - неизвестная версия игры.", "%f is an unknown version of the game."};
    case Refusal::NoBackup:
        return {"не удалось сделать резервную копию файла %f.", "no backup of %f could be made."};
    case Refusal::FolderNotWritable:
        return {"в папку игры нельзя записать новые файлы.", "the game folder does not take new files."};
    case Refusal::FileUnreadable: return {"файл %f не читается.", "%f cannot be read."};
    case Refusal::BankDamaged:
        return {"резервная копия банка значков %f повреждена.", "the backup of the icon bank %f is damaged."};
    case Refusal::TowerMapUnknown:
        return {"%f - не та карта палубы, которую знает патч.", "%f is not the deck map this patch knows."};
    case Refusal::GalaxyMissing: return {"файл галактики %f отсутствует.", "the galaxy file %f is missing."};
    case Refusal::GalaxyChanged:
        // This sentence holds two "%f" marks, and replace_all fills both with the same file.
        return {"галактика %f изменена после создания её резервной копии (например, редактором звёздной "
                "карты игры), и патчу не от чего отсчитывать переходы и силу противника. Чтобы вернуть "
                "исходную галактику, скопируйте _BACKUP\\stars.bak поверх %f; чтобы принять текущую за "
                "исходную, удалите PACS\\stars.BAK и _BACKUP\\stars.bak и запустите патч снова.",
                "the galaxy %f was changed after its backup was made (by the game's star-map editor, for "
                "instance), so the patch has nothing to cut hyperlinks and raise enemies from. To go back to "
                "the original galaxy, copy _BACKUP\\stars.bak over %f; to make the current galaxy the "
                "original one, delete PACS\\stars.BAK and _BACKUP\\stars.bak and start the patch again."};
    case Refusal::GalaxyShort:
        return {"в галактике %f меньше 95 звёздных систем.", "the galaxy %f holds fewer than 95 star systems."};
    }
    // Reached only for a value outside the listed enumerators, giving a generic sentence.
    return {"отказ.", "refused."};
}

// Starts with a space so it can follow a sentence that ends with a full stop.
constexpr Pair kNothingChanged = {" Файлы не изменены.", " No file was changed."};

}  // namespace

std::string RefusalText(const PatchRefused& refused, int lang) {
    // Fills every "%f" with the refused file, then adds the closing note, e.g. GameMissing for
    // "drune.exe" becomes "drune.exe is missing. No file was changed.".
    return replace_all(pick(refusal_pair(refused.Reason()), lang), "%f", refused.File()) +
           pick(kNothingChanged, lang);
}

std::string RestoreNoteText(RestoreNote note, int lang) {
    // Only this note has its own text; every other note falls to the galaxy text below.
    if (note == RestoreNote::BankWithoutBackup)
        return pick({"PACS\\spelstuf.bif не восстановлен: его резервной копии нет.",
                     "PACS\\spelstuf.bif was not restored: there is no backup of it."},
                    lang);
    // Default text for a galaxy that RESTORE left as it was, including how to put the backup back
    // by hand.
    return pick({"PACS\\stars.dat не восстановлен: галактика изменена после создания резервной копии "
                 "(например, редактором звёздной карты игры), и патч не заменяет её более старой. Чтобы "
                 "вернуть исходную галактику, скопируйте _BACKUP\\stars.bak поверх PACS\\stars.dat.",
                 "PACS\\stars.dat was not restored: the galaxy was changed after its backup was made (by the "
                 "game's star-map editor, for instance), and the patch does not replace it with an older one. "
                 "To go back to the original galaxy, copy _BACKUP\\stars.bak over PACS\\stars.dat."},
                lang);
}

std::string IoFailureText(const vcl::EInOutError& error, const std::filesystem::path& folder, int lang) {
    // The file as the tool names it: under its folder, with backslashes, and
    // without the suffix of a temporary copy.
    std::filesystem::path path = error.Path();
    // The bare file name is the fallback when no better name can be derived from the folder.
    std::string name = path.filename().string();
    std::error_code ec;
    // The error_code overload reports failure through ec rather than throwing, so an odd path
    // still yields a message.
    std::filesystem::path relative = std::filesystem::relative(path, folder, ec);
    // Takes the relative name only when the file lies under the folder; a path outside it starts
    // with ".." and keeps the bare name.
    if (!ec && !relative.empty() && relative.begin()->string() != "..") name = relative.generic_string();
    // Both suffixes are five characters long; e.g. folder C:\Game and path
    // C:\Game\PACS\stars.dat.tmp~ give "PACS/stars.dat.tmp~", cut to "PACS/stars.dat".
    for (const char* suffix : {".tmp~", ".old~"})
        if (name.size() > 5 && name.compare(name.size() - 5, 5, suffix) == 0) name.resize(name.size() - 5);
    // The generic form uses forward slashes, so they are turned into backslashes, giving
    // "PACS\stars.dat" in the example above.
    name = replace_all(name, "/", "\\");
    // An empty name, possible when the error carries no path, gets a sentence that names no file.
    std::string text = name.empty() ? pick({"ошибка чтения или записи файла", "a file cannot be read or written"}, lang)
                                     : pick({"ошибка чтения или записи файла ", "cannot read or write "}, lang) + name;
    const std::error_code code = error.Code();
    // Matching against std::errc conditions adds a reason for the four listed codes; any other
    // code adds nothing.
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted)
        text += pick({" (нет доступа)", " (access denied)"}, lang);
    else if (code == std::errc::no_space_on_device)
        text += pick({" (диск заполнен)", " (the disk is full)"}, lang);
    else if (code == std::errc::read_only_file_system)
        text += pick({" (диск только для чтения)", " (the disk is read-only)"}, lang);
    // The full stop closes the sentence, leaving kNothingChanged's leading space to start the next
    // one.
    return text + ".";
}

std::string WriteFailureText(const vcl::EInOutError& error, const std::filesystem::path& folder, int lang) {
    // Adds the same closing note as RefusalText, so a failed write ends like every refusal.
    return IoFailureText(error, folder, lang) + pick(kNothingChanged, lang);
}

}  // namespace patch
