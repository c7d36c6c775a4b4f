# The floors and levels that CheckSeam.cmake enforces, with the files excepted
# from them.
#
# The floors: a file includes only its own floor and the floors below it.
#   platform/  includes platform/ only
#   core/      the foundation: core/, platform/
#   engine/    engine/, core/, platform/ (and the few files listed below)
#   gameplay   world/ things/ rules/ gamemaster/ dialogue/ conversation/ ui/
#              screens/ audio/ effects/ net/: each other, engine/, core/,
#              platform/
#   game/      the application on top: everything of the game
#   installer/ its own program: installer/, platform/; nothing of the game
#   tools/     the content builder: every folder but game/ (it writes the
#              files the game reads and may call the game code's builders,
#              but never runs the application)
# tests/, bench/ and fuzz/ stand outside the floors: they reach every folder,
# the application included, to exercise it.
#
# The levels of the gameplay floor: a gameplay file includes only its own
# level and the levels below it (and the floors below the gameplay floor).
#   base        audio/ ui/ net/engine/ net/server/
#   simulation  world/ things/ effects/ rules/ gamemaster/ dialogue/
#   top         conversation/ screens/ (with screens/multiplayer/) net/session/
# Where a lower level must reach a higher one, the higher one installs a
# service at start-up that the lower one declares.

set(platform_folders platform)
set(game_folders core engine world things rules gamemaster dialogue conversation ui screens audio effects net game installer tools)
set(gameplay_folders world things rules gamemaster dialogue conversation ui screens audio effects net)
set(project_folders platform ${game_folders} tests bench fuzz)

set(floor_platform platform)
set(floor_core platform core)
set(floor_engine platform core engine)
set(floor_gameplay platform core engine ${gameplay_folders})
set(floor_game platform core engine ${gameplay_folders} game)
set(floor_installer platform installer)
set(floor_tools platform core engine ${gameplay_folders} installer tools)

# Files that reach above their floor by design, as "file|folders it may
# include|reason". None do today: the engine reaches the world only through
# the interfaces it declares and the world implements.
set(floor_exceptions)

# The level (1 base, 2 simulation, 3 top) of each gameplay folder; net/ is
# levelled by its sub-folders.
set(level_audio 1)
set(level_ui 1)
set(level_net/engine 1)
set(level_net/server 1)
set(level_world 2)
set(level_things 2)
set(level_effects 2)
set(level_rules 2)
set(level_gamemaster 2)
set(level_dialogue 2)
set(level_conversation 3)
set(level_screens 3)
set(level_net/session 3)

# Gameplay files that reach a higher level by design, as "file|folders it may
# include|reason". None do today.
set(level_exceptions)
