-- One step of the DAW round trip, run by ardour-session.sh in ardour7-lua on Ardour's
-- dummy backend. Any failure ends the process with one line saying why.
--   session.lua track FOLDER FORMAT
--     makes the session (a stereo track with the plug-in on it) and nothing more.
--   session.lua create FOLDER FORMAT LEFT.wav RIGHT.wav SAMPLES EXPORTS
--     makes the session (a stereo track playing the two files through the plug-in),
--     checks that every control Ardour shows reads its default, and exports
--     defaults.wav, then the same range again as defaults-again.wav.
--   session.lua attack FOLDER SAMPLES EXPORTS
--     turns attack to its top, exports attack.wav and saves the session.
--   session.lua reload FOLDER SAMPLES EXPORTS
--     checks that Ardour shows attack at its top and exports reloaded.wav.
--   session.lua programs FOLDER SAMPLES EXPORTS PRESET...
--     chooses each preset in turn from Ardour's preset menu, checks (for LV2) that the
--     controls read the preset's values and exports program-N.wav after the Nth; then sets attack to -6 dB, exports edited.wav and saves the session.
--   session.lua reopen FOLDER SAMPLES EXPORTS
--     exports reopened.wav, checks that Ardour shows attack at -6 dB, reads every
--     control as Ardour's editor does and exports reread.wav.
--   session.lua automation FOLDER SAMPLES EXPORTS
--     draws an automation line for attack from its bottom at the start to its top at
--     the end, plays it in cycles of 512 samples and exports automation.wav.
--   session.lua stereo FOLDER SAMPLES EXPORTS CHANGE
--     draws an automation line for stereo at Linked up to sample CHANGE and at Dual from
--     there, plays it in cycles of 512 samples and exports stereo.wav.
--   session.lua user-preset FOLDER SAMPLES EXPORTS PRESET
--     turns attack to its bottom, chooses the user preset from Ardour's preset menu,
--     checks that Ardour shows attack at its top, reads every control and exports
--     user-preset.wav.

local SESSION = "roundtrip"
local TRACK = "Drums"
local PLUGIN = "Vantrel Q7"
local RATE = 48000
-- tests/daw/float-wav.preset: 32-bit float WAV, no dither, no normalising.
local EXPORT_PRESET = "8b1d4e6f-2a9c-4f37-b5e0-71c3d9a2f684"

local function fail (reason)
	io.stderr:write ("session.lua: ", reason, "\n")
	os.exit (1)
end

local function read_file (path)
	local f = io.open (path, "rb") or fail ("cannot read " .. path)
	local text = f:read ("a")
	f:close ()
	return text
end

local function write_file (path, text)
	local f = io.open (path, "wb") or fail ("cannot write " .. path)
	f:write (text)
	f:close ()
end

local function start_engine ()
	if AudioEngine:set_backend ("None (Dummy)", "", ""):isnil () then
		fail ("Ardour has no dummy audio backend")
	end
end

local function open_session (folder)
	load_session (folder, SESSION)
	if not Session then fail ("Ardour cannot load the session in " .. folder) end
end

local function make_session (folder, format)
	create_session (folder, SESSION, RATE)
	if not Session then fail ("Ardour cannot create a session in " .. folder) end
	local track = Session:new_audio_track (2, 2, nil, 1, TRACK,
		ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()
	local plugin = ARDOUR.LuaAPI.new_plugin (Session, PLUGIN, ARDOUR.PluginType[format], "")
	if plugin:isnil () then fail ("Ardour does not find the " .. format .. " plug-in " .. PLUGIN) end
	if track:add_processor_by_index (plugin, 0, nil, true) ~= 0 then
		fail ("Ardour cannot insert the " .. format .. " plug-in on a stereo track")
	end
	Session:save_state ("", false, false, false, false, false)
	close_session ()
end

-- Ardour 7.3 has no headless import, so the two mono files go where Ardour keeps its
-- own audio and the session document gains their sources, a whole-file region and
-- that region on the track's playlist at the start.
local function place_audio (folder, left, right, samples)
	-- Ardour names the interchange folder after the session's folder.
	local audiofiles = folder .. "/interchange/" .. folder:match ("[^/]+$") .. "/audiofiles/"
	local path = folder .. "/" .. SESSION .. ".ardour"
	local doc = read_file (path)
	local next_id = tonumber (doc:match ('id%-counter="(%d+)"'))
	local per_second = tonumber (doc:match ('superclocks%-per%-second="(%d+)"'))
	if not next_id or not per_second then fail ("the saved session has no id counter or tempo map") end

	local sources, channels = {}, {}
	for channel, file in ipairs ({ left, right }) do
		local name = file:match ("[^/]+$")
		write_file (audiofiles .. name, read_file (file))
		local id = next_id + channel - 1
		sources[#sources + 1] = string.format ('<Source name="%s" type="audio" flags="" id="%d" channel="0" origin="" gain="1" natural-position="a0" take-id=""/>', name, id)
		channels[#channels + 1] = string.format ('source-%d="%d" master-source-%d="%d"', channel - 1, id, channel - 1, id)
	end
	local length = string.format ("a%d@a0", samples * per_second // RATE)
	local function region (id, whole)
		return string.format ('<Region name="%s" whole-file="%d" start="a0" length="%s" sync-position="a0" ancestral-start="a0" ancestral-length="a0@a0" stretch="1" shift="1" layering-index="0" opaque="1" muted="0" scale-amplitude="1" id="%d" type="audio" first-edit="nothing" %s channels="2"/>',
			TRACK, whole, length, id, table.concat (channels, " "))
	end

	local count
	doc = doc:gsub ('id%-counter="%d+"', 'id-counter="' .. (next_id + 4) .. '"')
	doc = doc:gsub ("<Sources/>", "<Sources>" .. table.concat (sources) .. "</Sources>")
	doc = doc:gsub ("<Regions/>", "<Regions>" .. region (next_id + 2, 1) .. "</Regions>")
	doc, count = doc:gsub ('(<Playlist [^>]*name="' .. TRACK .. '"[^>]*)/>', "%1>" .. region (next_id + 3, 0) .. "</Playlist>")
	if count ~= 1 then fail ("the saved session has no empty playlist for the track") end
	write_file (path, doc)
end

local function the_plugin ()
	local route = Session:route_by_name (TRACK)
	if route:isnil () then fail ("the session has no track " .. TRACK) end
	local plugin = route:nth_plugin (0)
	if plugin:isnil () or plugin:name () ~= PLUGIN then
		fail ("the track holds no loaded " .. PLUGIN .. " (Ardour could not restore the plug-in)")
	end
	return plugin
end

-- Attack runs from -12 to +12 dB; Ardour's VST3 controls run from 0 to 1, its LV2 ones
-- over the plug-in's own range.
local function attack_value (attack, db)
	local range = attack:desc ()
	return range.lower + (db + 12) / 24 * (range.upper - range.lower)
end

local function attack_db (attack, value)
	local range = attack:desc ()
	return (value - range.lower) / (range.upper - range.lower) * 24 - 12
end

-- By label, as a user finds it among the plug-in's controls.
local function control_labelled (plugin, label)
	local automatable = plugin:to_automatable ()
	for parameter in automatable:all_automatable_params ():iter () do
		local control = automatable:automation_control (parameter, false)
		if control:desc ().label == label then return control end
	end
	fail ("the plug-in shows Ardour no parameter labelled " .. label)
end

local function attack_control (plugin)
	return control_labelled (plugin, "Attack")
end

-- Ardour's own control shows the restored value too.
local function check_attack_shown_at (plugin, expected, when)
	local attack = attack_control (plugin)
	local shown = attack:get_value ()
	if math.abs (shown - expected) > 1e-4 then
		fail (string.format ("Ardour's attack control reads %g (%+g dB) %s, not %g (%+g dB)",
			shown, attack_db (attack, shown), when, expected, attack_db (attack, expected)))
	end
end

local function check_attack_shown_at_top (plugin)
	check_attack_shown_at (plugin, attack_control (plugin):desc ().upper, "after the reload")
end

-- Each of the plug-in's controls that Ardour lists, by label, with what it reads; the
-- format's own bypass and program controls are left out.
local function shown_values (plugin)
	local values = {}
	local automatable = plugin:to_automatable ()
	for parameter in automatable:all_automatable_params ():iter () do
		local control = automatable:automation_control (parameter, false)
		local label = control:desc ().label
		if label ~= "Bypass" and label ~= "Program" then values[label] = control end
	end
	return values
end

-- A user who touches a control or draws a lane starts from what it reads: at insertion
-- every control must read the parameter's default.
local function check_defaults_shown (plugin)
	local count = 0
	for label, control in pairs (shown_values (plugin)) do
		local shown, default = control:get_value (), control:desc ().normal
		if math.abs (shown - default) > 1e-4 then
			fail (string.format ("Ardour's %s control reads %g at insertion, not its default %g", label, shown, default))
		end
		count = count + 1
	end
	if count ~= 12 then fail ("Ardour lists " .. count .. " of the plug-in's controls, not its 12 parameters") end
end

-- An LV2 factory preset's port values, by port name, from the bundle's manifest: what
-- Ardour's controls must read once the preset is chosen from its menu.
local function lv2_preset_values (name)
	local manifest = read_file (os.getenv ("LV2_PATH") .. "/Vantrel Q7.lv2/manifest.ttl")
	local preset = manifest:match ('rdfs:label "' .. name:gsub ("%p", "%%%0") .. '" ;(.-)%.\n') or fail ("the manifest has no preset " .. name)
	local values = {}
	for symbol, value in preset:gmatch ('lv2:symbol "(%w+)" ;%s*pset:value ([-%d.]+)') do
		values[symbol] = tonumber (value)
	end
	return values
end

local function check_preset_shown (plugin, name)
	if plugin:to_insert ():type () ~= ARDOUR.PluginType.LV2 then return end
	local expected = lv2_preset_values (name)
	for label, control in pairs (shown_values (plugin)) do
		local wanted = expected[label:lower ()] or fail ("the preset " .. name .. " holds no value for " .. label)
		if math.abs (control:get_value () - wanted) > 1e-4 then
			fail (string.format ("after the preset %s, Ardour's %s control reads %g, not %g", name, label, control:get_value (), wanted))
		end
	end
end

-- Every control read as Ardour's editor and its automation read them: a VST3 control
-- whose value came from the plug-in passes it back to the plug-in as it is read.
local function read_every_control (plugin)
	local automatable = plugin:to_automatable ()
	for parameter in automatable:all_automatable_params ():iter () do
		automatable:automation_control (parameter, false):get_value ()
	end
end

-- Lets what an action started arrive before the next, as a user's next one would: the
-- plug-in's own callbacks, and a few process cycles.
local function settle ()
	ARDOUR.LuaAPI.usleep (200000)
end

-- As Ardour's preset menu does: the preset of that name, factory or user.
local function choose_preset (plugin, name)
	local insert = plugin:to_insert ():plugin (0)
	local preset = insert:preset_by_label (name)
	if not preset or not preset.valid then fail ("Ardour lists no preset " .. name .. " for the plug-in") end
	if not insert:load_preset (preset) then fail ("Ardour could not load the preset " .. name) end
	settle ()
end

local function export (folder, name, samples)
	local exporter = Session:simple_export ()
	if not exporter:set_preset (EXPORT_PRESET) then fail ("Ardour does not find the float WAV export preset") end
	exporter:set_folder (folder)
	exporter:set_name (name)
	exporter:set_range (0, samples)
	if not exporter:run_export () then fail ("Ardour's export of " .. name .. " failed") end
end

local function open_and_export (folder, samples, exports, name, before_export)
	open_session (folder)
	local plugin = the_plugin ()
	if before_export then before_export (plugin) end
	export (exports, name, math.tointeger (tonumber (samples)))
end

local commands = {}

commands.track = make_session

function commands.create (folder, format, left, right, samples, exports)
	make_session (folder, format)
	place_audio (folder, left, right, math.tointeger (tonumber (samples)))
	open_and_export (folder, samples, exports, "defaults", check_defaults_shown)
	-- In the same process, after the plug-in has played the first export.
	export (exports, "defaults-again", math.tointeger (tonumber (samples)))
	close_session ()
end

function commands.attack (folder, samples, exports)
	open_and_export (folder, samples, exports, "attack", function (plugin)
		local attack = attack_control (plugin)
		attack:set_value (attack:desc ().upper, PBD.GroupControlDisposition.NoGroup)
	end)
	Session:save_state ("", false, false, false, false, false)
	close_session ()
end

function commands.reload (folder, samples, exports)
	open_and_export (folder, samples, exports, "reloaded", check_attack_shown_at_top)
	close_session ()
end

-- An edit of attack on top of a program, as a user makes one.
local EDITED_ATTACK_DB = -6

function commands.programs (folder, samples, exports, ...)
	-- Cycles of 32 samples, so that one often falls between a program change and the
	-- plug-in's own callbacks that follow it, as one now and then does at the usual sizes.
	-- Before the session starts the engine: Ardour 7.3 crashes now and then in a process
	-- thread that a change of size made while it runs.
	if AudioEngine:set_buffer_size (32) ~= 0 then fail ("Ardour's dummy backend refuses 32-sample cycles") end
	open_session (folder)
	local plugin = the_plugin ()
	for n, name in ipairs ({ ... }) do
		choose_preset (plugin, name)
		check_preset_shown (plugin, name)
		read_every_control (plugin)
		export (exports, "program-" .. n, math.tointeger (tonumber (samples)))
	end
	local attack = attack_control (plugin)
	attack:set_value (attack_value (attack, EDITED_ATTACK_DB), PBD.GroupControlDisposition.NoGroup)
	export (exports, "edited", math.tointeger (tonumber (samples)))
	Session:save_state ("", false, false, false, false, false)
	close_session ()
end

function commands.reopen (folder, samples, exports)
	open_and_export (folder, samples, exports, "reopened")
	local plugin = the_plugin ()
	check_attack_shown_at (plugin, attack_value (attack_control (plugin), EDITED_ATTACK_DB), "after the reopen")
	read_every_control (plugin)
	export (exports, "reread", math.tointeger (tonumber (samples)))
	close_session ()
end

function commands.automation (folder, samples, exports)
	-- Cycles shorter than the plug-in's 20 ms parameter ramp, so that a format that takes a
	-- cycle's value at its start and one that takes it at its end differ by less than a ramp.
	if AudioEngine:set_buffer_size (512) ~= 0 then fail ("Ardour's dummy backend refuses 512-sample cycles") end
	open_and_export (folder, samples, exports, "automation", function (plugin)
		local attack = attack_control (plugin)
		local line = attack:alist ()
		line:add (Temporal.timepos_t (0), attack:desc ().lower, false, false)
		line:add (Temporal.timepos_t (math.tointeger (tonumber (samples))), attack:desc ().upper, false, false)
		attack:set_automation_state (ARDOUR.AutoState.Play)
	end)
	close_session ()
end

-- Stereo's four choices run from 0 to 3; Ardour's VST3 controls from 0 to 1, its LV2 ones over that range.
function commands.stereo (folder, samples, exports, change)
	if AudioEngine:set_buffer_size (512) ~= 0 then fail ("Ardour's dummy backend refuses 512-sample cycles") end
	open_and_export (folder, samples, exports, "stereo", function (plugin)
		local stereo = control_labelled (plugin, "Stereo")
		local range = stereo:desc ()
		local dual, linked = range.lower, range.lower + (range.upper - range.lower) / 3
		local line = stereo:alist ()
		local at = math.tointeger (tonumber (change))
		line:add (Temporal.timepos_t (0), linked, false, false)
		line:add (Temporal.timepos_t (at - 1), linked, false, false)
		line:add (Temporal.timepos_t (at), dual, false, false)
		line:add (Temporal.timepos_t (math.tointeger (tonumber (samples))), dual, false, false)
		stereo:set_automation_state (ARDOUR.AutoState.Play)
	end)
	close_session ()
end

commands["user-preset"] = function (folder, samples, exports, name)
	open_session (folder)
	local plugin = the_plugin ()
	local attack = attack_control (plugin)
	attack:set_value (attack:desc ().lower, PBD.GroupControlDisposition.NoGroup)
	settle ()
	choose_preset (plugin, name)
	check_attack_shown_at (plugin, attack:desc ().upper, "after the user preset")
	read_every_control (plugin)
	export (exports, "user-preset", math.tointeger (tonumber (samples)))
	close_session ()
end

local command = commands[arg[1] or ""] or fail ("usage: session.lua track|create|attack|reload|programs|reopen|automation|stereo|user-preset ...")
start_engine ()
command (table.unpack (arg, 2))
