# fish completion for tarnvik-cli: commands, options, the values of --kind and
# archive files (Bundle archives, Data files and folders).

function __tarnvik_archives
    set -l token (commandline -ct)
    for file in $token*
        if test -d $file
            echo $file/
        else if string match -qir '(^|/)(bundle\.[0-9]{3}|[^/]*\.dat)$' -- $file
            echo $file
        end
    end
end

set -l commands list extract diff replace
complete -c tarnvik-cli -f
complete -c tarnvik-cli -n "not __fish_seen_subcommand_from $commands" -a list -d 'List the folders and files of an archive'
complete -c tarnvik-cli -n "not __fish_seen_subcommand_from $commands" -a extract -d 'Write files of an archive to disk'
complete -c tarnvik-cli -n "not __fish_seen_subcommand_from $commands" -a diff -d 'Compare the files of two archives'
complete -c tarnvik-cli -n "not __fish_seen_subcommand_from $commands" -a replace -d 'Write a copy of an archive with entries replaced'
complete -c tarnvik-cli -n "not __fish_seen_subcommand_from $commands" -l version -d 'Print the version and the licence'
complete -c tarnvik-cli -s h -l help -d 'Print the help'
complete -c tarnvik-cli -n "__fish_seen_subcommand_from $commands" -l kind -x -a 'bundle data' -d 'The kind of the archive'
complete -c tarnvik-cli -n "__fish_seen_subcommand_from $commands" -a '(__tarnvik_archives)'
complete -c tarnvik-cli -n '__fish_seen_subcommand_from list diff replace' -l json -d 'Print JSON Lines'
complete -c tarnvik-cli -n '__fish_seen_subcommand_from list' -l hash -d 'Add the SHA-256 of each file'
complete -c tarnvik-cli -n '__fish_seen_subcommand_from extract' -s o -l output -x -a '(__fish_complete_directories)' -d 'Write below this folder'
complete -c tarnvik-cli -n '__fish_seen_subcommand_from extract' -l overwrite -d 'Replace files that exist'
complete -c tarnvik-cli -n '__fish_seen_subcommand_from extract' -s v -l verbose -d 'Print each file as it is written'
complete -c tarnvik-cli -n '__fish_seen_subcommand_from diff' -l kind-old -x -a 'bundle data' -d 'The kind of OLD'
complete -c tarnvik-cli -n '__fish_seen_subcommand_from diff' -l kind-new -x -a 'bundle data' -d 'The kind of NEW'
complete -c tarnvik-cli -n '__fish_seen_subcommand_from replace' -s o -l output -r -F -d 'Write the new archive to this file'
complete -c tarnvik-cli -n '__fish_seen_subcommand_from replace' -l in-place -d 'Put the new archive in place of the old'
complete -c tarnvik-cli -n '__fish_seen_subcommand_from replace' -l no-backup -d 'Keep no ARCHIVE.orig'
complete -c tarnvik-cli -n '__fish_seen_subcommand_from replace' -l from -x -a '(__fish_complete_directories)' -d 'Put back the files of this extracted folder'
complete -c tarnvik-cli -n '__fish_seen_subcommand_from replace' -l dry-run -d 'Report what --from would replace, write nothing'
