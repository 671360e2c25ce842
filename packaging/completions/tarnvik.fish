# fish completion for tarnvik, the window: options, the values of --kind and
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

complete -c tarnvik -f -a '(__tarnvik_archives)'
complete -c tarnvik -l kind -x -a 'bundle data' -d 'The kind of the archive'
complete -c tarnvik -s h -l help -d 'Print the help'
complete -c tarnvik -l help-all -d 'Print the help with the options of Qt'
complete -c tarnvik -s v -l version -d 'Print the version'
